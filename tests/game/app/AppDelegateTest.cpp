// The game's start-up through its delegate, on the real director with the generated content pack:
// the view's settings, the launch values, the first scene; a second launch; and the trip to the
// background and back.
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppDelegate.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/follow/FollowSelectScene.h"
#include "game/home/SelectScene.h"
#include "tests/game/widgets/PanelFixture.h"

namespace {

using HostCall = std::vector<std::string>;

class AppDelegateTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        // The host has its window but no scene yet; the window is not the design size.
        director.reset();
        director.setFrameSize({1000, 600});
        director.setAnimationInterval(1.0 / 30);
        std::filesystem::create_directories(files.writablePath());
        FollowSelectScene::waitSplash = 0;
        FollowSelectScene::firstLoad = false;
        FollowSelectScene::firstEnter = true;
        FollowSelectScene::firstReenter = true;
        QzGlobal::bInit = false;
        // A fresh process: no home screen seen yet and no music playing, whatever ran before.
        SelectScene::firstEnter = true;
        QzGlobal::getInstance()->curMusic.clear();
        settings().setInt("musictype", 5);
        settings().setInt("gamescenetype", 5);
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            calls.push_back({a, b, c});
        });
        app = createGameApplication();
    }
    void TearDown() override {
        app.reset();
        JavaApi::setHostSink(nullptr);
        PanelTest::TearDown();
    }

    // What a launch must leave, whatever came before it.
    void expectLaunched() {
        EXPECT_EQ(director.designResolution(), engine::Size(1334, 750));
        EXPECT_EQ(director.visibleSize(), engine::Size(1334, 750));
        EXPECT_EQ(director.frameSize(), engine::Size(1000, 600)) << "the host's view is kept";
        EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
        EXPECT_EQ(settings().getInt("musictype", -1), 0);
        EXPECT_EQ(settings().getInt("gamescenetype", -1), 1);
        director.runFrames(1);
        ASSERT_NE(director.runningScene(), nullptr);
        EXPECT_NE(dynamic_cast<FollowSelectScene*>(director.runningScene()), nullptr);
        EXPECT_FALSE(director.runningScene()->isTransition()) << "the first scene comes without a fade";
    }

    // Opened on the test's writable directory by the panel set-up.
    static engine::SettingsStore& settings() { return engine::SettingsStore::instance(); }
    std::unique_ptr<AppDelegate> app;
    std::vector<HostCall> calls;
};

TEST_F(AppDelegateTest, LaunchSetsTheViewWritesTheLaunchValuesAndShowsThePictureList) {
    // What a write killed half-way in an earlier run left (no process has this id).
    const std::string leftovers[] = {files.writablePath() + "savedraw1.png.tmp4194305-0",
                                     files.writablePath() + "update/data/follow_check.json.tmp4194305-2"};
    for (const std::string& leftover : leftovers) {
        std::filesystem::create_directories(std::filesystem::path(leftover).parent_path());
        qztest::writeRaw(leftover, "half a save");
    }
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    for (const std::string& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    expectLaunched();
    EXPECT_EQ(calls.front(), (HostCall{"level", "enter_selectfd", "1"}));
}

// As when the phone's activity is made again while the library stays loaded: the view exists,
// the flags keep their values.
TEST_F(AppDelegateTest, SecondLaunchOnTheExistingViewStartsOverWithTheFlagsKept) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    director.runFrames(1);
    director.reset();
    director.setFrameSize({1000, 600});
    settings().setInt("gamescenetype", 5);
    calls.clear();

    app = createGameApplication();
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    expectLaunched();
    EXPECT_FALSE(FollowSelectScene::firstEnter);
    for (const HostCall& call : calls) EXPECT_NE(call[0], "level") << call[1] << ": once per process";
}

TEST_F(AppDelegateTest, BackgroundPausesTheFrameLoopAndKeepsEverythingElse) {
    settings().setBool("splash_over", true);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    director.runFor(1);
    engine::Scene* scene = director.runningScene();
    const auto frames = director.totalFrames();
    ASSERT_EQ(audio_->currentMusic(), "music/bgm.mp3");
    audio_->clearCalls();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    director.runFrames(30);
    EXPECT_EQ(director.totalFrames(), frames);
    EXPECT_EQ(audio_->calls().size(), 0u) << "music and effects are left as they are";

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    director.runFrames(30);
    EXPECT_EQ(director.totalFrames(), frames + 30);
    EXPECT_EQ(director.runningScene(), scene);
    EXPECT_EQ(FollowSelectScene::waitSplash, 2);
    EXPECT_FALSE(FollowSelectScene::firstEnter);
    EXPECT_EQ(audio_->currentMusic(), "music/bgm.mp3");
    EXPECT_EQ(audio_->calls().size(), 0u);
}

TEST_F(AppDelegateTest, LaunchWithoutContentReportsThatTheGameCannotStart) {
    std::filesystem::create_directories(tmp.file("empty"));
    files.setAssetsRoot(tmp.file("empty/"));
    EXPECT_FALSE(app->applicationDidFinishLaunching());
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), nullptr);
}

}  // namespace
