// The desktop host's stand-in for the phone's host: when it answers advertisement requests and
// reports its splash over, and what the events file records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/DesktopBridge.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/JavaApi.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineSandbox.h"

namespace {

using engine::Director;
using qzhost::AdAnswer;
using qzhost::DesktopBridge;

// Each test builds its own DesktopBridge over the live director and watches what comes out: the ad
// callback, the splash setting or the recorded events. Requests enter through
// JavaApi::JavaInterface and reach a bridge between its install and uninstall. Time is counted in
// director frames, sixty to the second, so exact frame numbers can be compared. In each round
// beforeFrame has to run ahead of mainLoop, or an answer would be seen a frame late.
class DesktopBridgeTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        Director::instance().runWithScene(engine::Scene::create());
        engine::setLogToStderr(false);  // the fresh settings file is logged as missing
        engine::SettingsStore::instance().open(tmp_.file("settings.json"));
    }
    void TearDown() override {
        // The unlock test's callback captures locals by reference, and a failed ASSERT leaves that
        // test before its uninstall, so both hooks are cleared here.
        JavaApi::adCallback = nullptr;
        JavaApi::setHostSink(nullptr);
        engine::setLogToStderr(true);
    }
    // Frames run the way the host runs them.
    static void runFrames(DesktopBridge& bridge, int frames) {
        for (int i = 0; i < frames; ++i) {
            bridge.beforeFrame();
            Director::instance().mainLoop();
        }
    }

    qztest::TempDir tmp_;
};

TEST_F(DesktopBridgeTest, UnlockRequestsAreAnsweredAfterASecondAsTheOptionSays) {
    struct Case {
        AdAnswer mode;
        std::string b, c;  // the game's request ("ad", b, c)
        int answers;       // 0: never answered
        bool watched;
    };
    const std::vector<Case> cases = {
        {AdAnswer::Grant, "2", "1", 1, true},  // rewarded video
        {AdAnswer::Grant, "1", "1", 1, true},  // full-screen advertisement that unlocks
        {AdAnswer::Deny, "2", "1", 1, false},  {AdAnswer::Silent, "2", "1", 0, false},
        {AdAnswer::Grant, "3", "0", 0, false},  // a banner: nothing to answer
        {AdAnswer::Grant, "1", "0", 0, false},  // a plain full-screen advertisement
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("ad " + k.b + " " + k.c);
        // The second value is the splash time: 1000 seconds, or 60000 frames, cannot pass within
        // the 125 frames run here. The third is the answer's delay.
        DesktopBridge bridge({k.mode, 1000.0, 1.0});
        bridge.install();
        std::vector<std::pair<std::uint64_t, bool>> answers;
        JavaApi::adCallback = [&](bool watched) {
            answers.push_back({Director::instance().totalFrames(), watched});
        };
        // These five frames set the request apart from the bridge's start: a delay counted from
        // install would answer at asked + 55, not asked + 60.
        runFrames(bridge, 5);
        const std::uint64_t asked = Director::instance().totalFrames();
        JavaApi::JavaInterface("ad", k.b, k.c);
        // Twice the delay, so that a second answer, or one to a plain advertisement, would have
        // time to show up.
        runFrames(bridge, 120);
        ASSERT_EQ(static_cast<int>(answers.size()), k.answers);
        if (k.answers) {
            EXPECT_EQ(answers[0].first, asked + 60);
            EXPECT_EQ(answers[0].second, k.watched);
        }
        bridge.uninstall();
    }
}

TEST_F(DesktopBridgeTest, SplashIsReportedOverAfterItsSeconds) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    for (double seconds : {0.3, 0.0}) {
        SCOPED_TRACE(seconds);
        // The store outlives the round: left true by the 0.3 case, the flag would satisfy the 0.0
        // case whatever the bridge did.
        settings.setBool("splash_over", false);
        const std::uint64_t start = Director::instance().totalFrames();
        DesktopBridge bridge({AdAnswer::Grant, seconds, 1.0});
        int firstFrameSeeingIt = -1;
        for (int frame = 0; frame < 40 && firstFrameSeeingIt < 0; ++frame) {
            bridge.beforeFrame();
            Director::instance().mainLoop();  // the answer is handled at the start of the frame
            if (settings.getBool("splash_over", false)) firstFrameSeeingIt = frame;
        }
        // 0.3 gives 18.5, cut to 18, and 0.0 gives 0. The added half keeps a product just under a
        // whole number from losing a frame.
        EXPECT_EQ(firstFrameSeeingIt, static_cast<int>(seconds * 60 + 0.5));
        EXPECT_EQ(Director::instance().totalFrames() - start,
                  static_cast<std::uint64_t>(firstFrameSeeingIt + 1));
    }
}

TEST_F(DesktopBridgeTest, RecordsEveryEventWithItsFrameInTheEventsFile) {
    DesktopBridge bridge({AdAnswer::Silent, 1000.0, 1.0});
    const std::string path = tmp_.file("events.tsv");
    ASSERT_TRUE(bridge.openEventsFile(path));
    bridge.install();
    const std::uint64_t start = Director::instance().totalFrames();
    JavaApi::JavaInterface("level", "enter_homepage", "1");
    runFrames(bridge, 3);
    // Tabs part the columns and a newline ends the row, so both are written as two characters, and
    // the backslash is doubled to keep them distinguishable.
    JavaApi::JavaInterface("url", "http://x/\ttab\\", "");
    JavaApi::JavaInterface("line\nbreak", "", "");

    EXPECT_TRUE(bridge.hasSent("level", "enter_homepage", "1"));
    EXPECT_FALSE(bridge.hasSent("level", "enter_homepage", "2"));
    ASSERT_EQ(bridge.events().size(), 3u);
    EXPECT_EQ(bridge.events()[1].frame, start + 3);
    const std::string s0 = std::to_string(start), s3 = std::to_string(start + 3);
    // The bridge still has the file open here, so each event must reach it at once. Empty
    // arguments keep their column.
    EXPECT_EQ(qztest::readRaw(path), s0 + "\tlevel\tenter_homepage\t1\n" + s3 +
                                         "\turl\thttp://x/\\ttab\\\\\t\n" + s3 + "\tline\\nbreak\t\t\n");
    bridge.uninstall();
    JavaApi::JavaInterface("level", "after", "1");
    EXPECT_EQ(bridge.events().size(), 3u);

    // Missing parent directories are not created; opening reports failure instead.
    EXPECT_FALSE(DesktopBridge({}).openEventsFile(tmp_.file("no/such/dir/events.tsv")));
}

}  // namespace
