// Shared set-up of the save fault tests: the scene tests' real director, pack and host recording,
// with the log captured, a picture of everything the writable directory holds (so a test sees any
// file a failed save replaced, left half-written or left behind), and frames run until a save that
// finishes off the engine thread has called back.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/colouring/FillColorScene.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "tests/game/app/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace faults {

// Every file under a folder, by path relative to it, with its bytes.
inline std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            found[std::filesystem::relative(entry.path(), folder).string()] = qztest::readRaw(entry.path());
    }
    return found;
}

// What differs between two pictures of a folder: "changed X", "new X", "gone X" (empty when none).
inline std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : after) {
        const auto earlier = before.find(name);
        if (earlier == before.end()) {
            found.push_back("new " + name);
        } else if (earlier->second != bytes) {
            found.push_back("changed " + name);
        }
    }
    for (const auto& entry : before) {
        if (!after.count(entry.first)) found.push_back("gone " + entry.first);
    }
    return found;
}

// True when a captured log line starts with `prefix`.
inline bool loggedStartingWith(const std::string& prefix) {
    for (const std::string& line : engine::capturedLogLines()) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The text of the tip label on `parent`, "" when there is none.
inline std::string tipText(const engine::Node* parent) {
    const engine::Node* tip = parent ? parent->getChildByTag(VkHelper::kTipTag) : nullptr;
    if (!tip || tip->children().empty()) return "";
    auto* label = dynamic_cast<engine::Label*>(tip->children()[0]);
    return label ? label->string() : "";
}

// Runs frames until `done` holds, giving background work (a picture being written) real time;
// false after 20 s.
inline bool runFramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::instance().mainLoop();
        std::this_thread::yield();
    }
    return true;
}

class SaveFaultTest : public scenes::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        engine::setLogCapture(true);
        engine::clearCapturedLog();
    }
    void TearDown() override {
        engine::setLogCapture(false);
        SceneTest::TearDown();
    }

    std::map<std::string, std::string> writable() const { return filesUnder(files.writablePath()); }
    // What changed in the writable directory since `before` was taken.
    std::vector<std::string> changedSince(const std::map<std::string, std::string>& before) const {
        return changes(before, writable());
    }

    bool runUntil(const std::function<bool()>& done) { return runFramesUntil(done); }
    bool savePlayed() {
        for (const std::string& effect : takeEffects()) {
            if (effect == "music/save.mp3") return true;
        }
        return false;
    }
    std::string text(const char* key) const { return QzGlobal::getInstance()->getString(key); }
    // Fills the first region, from the bottom-left up, that a tap at a point of the picture finds
    // and that is not `color` yet.
    static void fillSomeRegion(FillColorScene* fill, engine::Color3B color) {
        fill->changePenColor(color);
        const std::vector<engine::Color3B> before = fill->colors;
        for (float y = 100; y < 700 && fill->colors == before; y += 10) {
            for (float x = 300; x < 1000 && fill->colors == before; x += 10) fill->checkFill({x, y});
        }
        ASSERT_NE(fill->colors, before) << "no region took the colour";
    }
};

}  // namespace faults
