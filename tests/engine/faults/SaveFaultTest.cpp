// Every kind of engine save under the faults a phone meets: the disk fills up part-way, the
// writable folder is not a folder, the process dies in the middle of the write. Each save says it
// failed, logs a line, and the file saved before is still there, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/FaultInjection.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FileUtils;

// More than a disk that is "full after 16 bytes" takes; `generation` makes each save differ.
std::string payload(int generation) { return std::string(256, static_cast<char>('a' + generation)); }

bool saveRenderTexture(const std::string& path, int generation) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(64, 64);
    canvas->clear(0.1f * generation, 0.5f, 0.25f, 1.0f);
    bool called = false, saved = false;
    if (!canvas->saveToFile(path, [&](engine::RenderTexture*, const std::string&, bool ok) {
            called = true;
            saved = ok;
        })) {
        return false;
    }
    // The PNG is encoded and written off the engine thread; the answer comes back through a frame.
    engine::Director& director = engine::Director::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!called && std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    EXPECT_TRUE(called) << "the save never answered";
    return saved;
}

bool saveImage(const std::string& path, int generation) {
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 31 + generation);
    engine::Image* image = new engine::Image();
    const bool saved = image->initWithRawData(rgba.data(), 64, 64, false) && image->saveToFile(path);
    image->release();
    return saved;
}

bool saveSetting(const std::string& path, int generation) {
    engine::SettingsStore store;
    store.open(path);
    return store.setString("drawing", payload(generation)) && store.flush();
}

struct Saver {
    const char* what;
    const char* file;
    std::function<bool(const std::string& path, int generation)> save;
};

const std::vector<Saver>& savers() {
    static const std::vector<Saver> all = {
        {"FileUtils::writeStringToFile", "notes.txt",
         [](const std::string& path, int generation) {
             return FileUtils::instance().writeStringToFile(payload(generation), path);
         }},
        {"FileUtils::writeDataToFile", "pixels.raw",
         [](const std::string& path, int generation) {
             const std::string bytes = payload(generation);
             return FileUtils::instance().writeDataToFile(bytes.data(), bytes.size(), path);
         }},
        {"SettingsStore", "settings.json", saveSetting},
        {"Image::saveToFile", "image.png", saveImage},
        {"RenderTexture::saveToFile", "canvas.png", saveRenderTexture},
    };
    return all;
}

bool loggedWriteFailure() {
    for (const std::string& line : engine::capturedLogLines()) {
        if (line.rfind("FILE: cannot write", 0) == 0) return true;
    }
    return false;
}

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    // A good first save of each kind, so there is something to lose.
    std::string saveGood(const Saver& saver) {
        const std::string path = tmp.file(saver.file);
        EXPECT_TRUE(saver.save(path, 1));
        return path;
    }

    qztest::TempDir tmp;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test; its clean exit waits for the saves
};

TEST_F(SaveFaultTest, DiskFullPartWayFailsAndKeepsThePreviousFile) {
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.what);
        const std::string path = saveGood(saver);
        const std::string previous = qztest::readRaw(path);
        const std::vector<std::string> before = qztest::namesIn(tmp.path());
        engine::clearCapturedLog();
        bool saved = true;
        {
            qztest::DiskFullAfter full(16);
            saved = saver.save(path, 2);
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(loggedWriteFailure());
        EXPECT_EQ(qztest::readRaw(path), previous);
        EXPECT_EQ(qztest::namesIn(tmp.path()), before) << "a temporary file was left behind";
    }
}

// What a read-only writable folder means for root too: the folder cannot take a file.
TEST_F(SaveFaultTest, AFileWhereTheFolderShouldBeFails) {
    qztest::writeRaw(tmp.file("writable"), "not a folder");
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.what);
        engine::clearCapturedLog();
        EXPECT_FALSE(saver.save(tmp.file("writable/save"), 1));
        EXPECT_TRUE(loggedWriteFailure());
    }
    EXPECT_EQ(qztest::readRaw(tmp.file("writable")), "not a folder");
}

TEST_F(SaveFaultTest, AProcessKilledInTheMiddleOfASaveLeavesThePreviousFile) {
    for (const Saver& saver : savers()) {
        SCOPED_TRACE(saver.what);
        const std::string path = saveGood(saver);
        const std::string previous = qztest::readRaw(path);
        EXPECT_EQ(qztest::killedDuringWrite([&] { saver.save(path, 2); }, 16), SIGXFSZ);
        EXPECT_EQ(qztest::readRaw(path), previous);
        // The next save after the restart goes through.
        EXPECT_TRUE(saver.save(path, 3));
        EXPECT_NE(qztest::readRaw(path), previous);
    }
}

// The parser reads some numbers just past the double range as infinities, which the writer cannot
// write back: the store used to write the text up to there, a corrupt file, and report success.
TEST_F(SaveFaultTest, ASettingsFileTheWriterCannotWriteBackStaysAsItWas) {
    const std::string path = tmp.file("settings.json");
    const std::string file = R"({"spine3": true, "hostValue": -9e308})";
    qztest::writeRaw(path, file);
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(path));
    engine::clearCapturedLog();
    EXPECT_FALSE(store.setBool("sound", false));
    EXPECT_FALSE(store.getBool("sound", true));
    EXPECT_EQ(qztest::readRaw(path), file);
    EXPECT_EQ(engine::capturedLogLines().size(), 1u);
}

}  // namespace
