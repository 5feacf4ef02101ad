// A save killed half-way: a child process makes the free-drawing scene save a large picture over
// an earlier one and is killed (SIGKILL) at a random moment while the file is being written. The
// earlier picture must be there, whole, after every kill (or the new one, whole, when the write
// won the race); what a killed write leaves behind must not count as a saved picture.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "SaveFaultFixture.h"
#include "WriteWatch.h"
#include "engine/nodes/RenderTexture.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "tests/support/FaultInjection.h"
#include "game/widgets/CircleMenu.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::TouchPhase;
using engine::Vec2;
using faults::WriteWatch;

// Kills at random moments; more rounds (up to the most) while none has landed inside the write,
// which a busy machine can make rare.
constexpr int kRounds = 12;
constexpr int kMostRounds = 60;
const std::string kPicture = "savedraw1.png";

class KilledSaveTest : public faults::SaveFaultTest {
protected:
    // Strokes of every colour of the panel all over the canvas, so the picture is large.
    void scribble(float offset) {
        const engine::Color3B colours[] = {
            {255, 0, 0}, {0, 160, 0}, {0, 0, 255}, {250, 200, 0}, {120, 0, 160}};
        int k = 0;
        for (float y = 40 + offset; y < 720; y += 23, ++k) {
            draw->changePenColor(colours[k % 5]);
            touch(TouchPhase::Began, {30, y});
            for (float x = 30; x < 1300; x += 7)
                touch(TouchPhase::Moved, {x, y + (static_cast<int>(x) % 28) - 14});
            touch(TouchPhase::Ended, {1300, y});
        }
    }
    // Forks a child that saves the canvas and runs frames until the save has called back (it
    // gives up after 30 s, so a test that stopped waiting for it leaves nothing running).
    pid_t startSave() {
        const pid_t child = fork();
        if (child == 0) {
            const std::uint32_t idle = draw->canvas->referenceCount();
            draw->saveFile();
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (draw->canvas->referenceCount() > idle) {
                if (Clock::now() > deadline) _exit(3);
                engine::Director::instance().mainLoop();
            }
            _exit(0);
        }
        return child;
    }
    static int finish(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
    // Ends a child the test no longer waits for.
    static void stop(pid_t child) {
        kill(child, SIGKILL);
        finish(child);
    }
    // A child's save, once it has begun writing; -1 (the child ended) when it never does.
    pid_t startWriting(WriteWatch& watch) {
        const pid_t child = startSave();
        if (watch.waitFor(false, 20)) return child;
        stop(child);
        return -1;
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const std::string& name : qztest::namesIn(files.writablePath())) {
            if (name.rfind(kPicture + ".tmp", 0) == 0) found.push_back(name);
        }
        return found;
    }

    DrawScene* draw = nullptr;
};

TEST_F(KilledSaveTest, TheEarlierPictureSurvivesAKillAtAnyMomentOfTheWrite) {
    draw = open<DrawScene>();
    ASSERT_NE(draw, nullptr);
    const std::string path = files.writablePath() + kPicture;
    scribble(0);
    draw->saveFile();
    ASSERT_TRUE(runUntil([&] { return savePlayed(); }));
    const std::string earlier = qztest::readRaw(path);
    scribble(11);

    // One save left to finish shows how long the write takes and what it writes.
    Clock::duration window{};
    std::string finished;
    {
        WriteWatch watch(files.writablePath(), kPicture + ".tmp", kPicture);
        const pid_t child = startWriting(watch);
        ASSERT_NE(child, -1) << "the save never started writing";
        const auto started = Clock::now();
        if (!watch.waitFor(true, 20)) {
            stop(child);
            FAIL() << "the save never finished writing";
        }
        window = Clock::now() - started;
        ASSERT_EQ(finish(child), 0);
        finished = qztest::readRaw(path);
        ASSERT_NE(finished, earlier);
        qztest::writeRaw(path, earlier);
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", write window " +
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(window).count()) +
                 " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(window).count());
    int killedMidWrite = 0;
    for (int round = 0; round < kRounds || (killedMidWrite == 0 && round < kMostRounds); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t leftBefore = leftovers().size();
        WriteWatch watch(files.writablePath(), kPicture + ".tmp", kPicture);
        const pid_t child = startWriting(watch);
        ASSERT_NE(child, -1) << "the save never started writing";
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        stop(child);

        const std::string now = qztest::readRaw(path);
        EXPECT_TRUE(now == earlier || now == finished)
            << "the picture is neither the earlier nor the new one";
        if (leftovers().size() > leftBefore) {
            ++killedMidWrite;
            EXPECT_TRUE(now == earlier) << "a write killed before its rename replaced the picture";
        }
        if (now != earlier) qztest::writeRaw(path, earlier);
    }
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside the write";

    // What the killed writes left behind is not a saved picture: the next save takes the next
    // number and the gallery lists picture 1 alone.
    EXPECT_FALSE(leftovers().empty());
    EXPECT_EQ(VkHelper::getNewIndex(QzGlobal::getInstance()->drawPrefix), 2);
    GalleryScene* gallery = open<GalleryScene>();
    ASSERT_NE(gallery, nullptr);
    std::vector<int> shown;
    for (const engine::Node* item : gallery->viewMenus[1]->items) shown.push_back(item->tag());
    EXPECT_EQ(shown, std::vector<int>{1});
}

}  // namespace
