// A colouring save killed at any moment: a child process saves a picture coloured differently
// from the earlier save and is killed (SIGKILL) at a random moment while its files are written,
// from the staged picture's temporary file to the picture's rename into place (found with inotify). Once the files are settled, as every reader does first, the picture and the colour
// file are always one pair: the earlier save's or the new one's, never one of each.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "SaveFaultFixture.h"
#include "WriteWatch.h"
#include "game/colouring/ColouringSave.h"
#include "game/colouring/FillColorScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 30;

class KilledColouringSaveTest : public faults::SaveFaultTest {
protected:
    // A child that runs the scene's save to its end.
    pid_t startSave() {
        const pid_t child = fork();
        if (child == 0) {
            bool done = false;
            fill->saveFile([&done](bool) { done = true; });
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (!done) {
                if (Clock::now() > deadline) _exit(3);
                engine::Director::instance().mainLoop();
            }
            _exit(0);
        }
        return child;
    }
    static void reap(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    struct Pair {
        std::string picture, colours;
        bool operator==(const Pair& o) const { return picture == o.picture && colours == o.colours; }
    };
    Pair onDisk() const {
        return {qztest::readRaw(ColouringSave::picturePath(1)), qztest::readRaw(ColouringSave::colourPath(1))};
    }
    void put(const Pair& pair) const {
        qztest::writeRaw(ColouringSave::picturePath(1), pair.picture);
        qztest::writeRaw(ColouringSave::colourPath(1), pair.colours);
        std::filesystem::remove(ColouringSave::stagedPicturePath(1));
    }

    FillColorScene* fill = nullptr;
};

TEST_F(KilledColouringSaveTest, PictureAndColoursAlwaysComeFromTheSameSave) {
    QzGlobal::getInstance()->fillId = 1;
    fill = open<FillColorScene>();
    ASSERT_NE(fill, nullptr);
    director.runFor(0.2);
    ASSERT_TRUE(fill->ready);
    fillSomeRegion(fill, {255, 0, 0});
    bool saved = false;
    fill->saveFile([&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(runUntil([&] { return saved; }));
    const Pair earlier = onDisk();
    fillSomeRegion(fill, {0, 0, 255});

    const std::string staged = std::filesystem::path(ColouringSave::stagedPicturePath(1)).filename().string();
    const std::string picture = std::filesystem::path(ColouringSave::picturePath(1)).filename().string();
    // A child whose save has begun writing its files; -1 when it never does.
    auto startWriting = [&](faults::WriteWatch& watch) {
        const pid_t child = startSave();
        if (watch.waitFor(false, 20)) return child;
        kill(child, SIGKILL);
        reap(child);
        return pid_t{-1};
    };

    // One save run to its end gives the new pair and how long its writes take.
    std::chrono::microseconds window{};
    {
        faults::WriteWatch watch(files.writablePath(), staged + ".tmp", picture);
        const pid_t child = startWriting(watch);
        ASSERT_NE(child, -1) << "the save never started writing";
        const auto started = Clock::now();
        EXPECT_TRUE(watch.waitFor(true, 20)) << "the save never finished";
        window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        reap(child);
    }
    const Pair finished = onDisk();
    ASSERT_NE(finished.picture, earlier.picture);
    ASSERT_NE(finished.colours, earlier.colours);
    put(earlier);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", write window " + std::to_string(window.count()) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, window.count());
    int cutShort = 0, newPair = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        faults::WriteWatch watch(files.writablePath(), staged + ".tmp", picture);
        const pid_t child = startWriting(watch);
        ASSERT_NE(child, -1) << "the save never started writing";
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        reap(child);
        cutShort += std::filesystem::exists(ColouringSave::stagedPicturePath(1));

        ColouringSave::settle(1);
        const Pair now = onDisk();
        EXPECT_TRUE(now == earlier || now == finished) << "the picture and the colours come from different saves";
        newPair += now == finished;
        EXPECT_FALSE(std::filesystem::exists(ColouringSave::stagedPicturePath(1)));
        put(earlier);
    }
    // Not a condition of the promise, but what the rounds looked at.
    std::printf("kills that left a staged picture: %d of %d; new pair after %d\n", cutShort, kRounds, newPair);
}

}  // namespace
