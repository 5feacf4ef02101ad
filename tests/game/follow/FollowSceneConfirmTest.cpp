// The end of a drawing in the guided-drawing scene: the step engine shows the confirm button when
// the finished view freezes, with a pointing hand and an interstitial request 0.7 s later, and
// wires it once the page is saved; pressing it then starts play and tells the host.
#include <algorithm>
#include <chrono>
#include <thread>

#include "FollowSceneFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/freedraw/UIPenSelect.h"

namespace {

using followscene::FollowSceneTest;
using followscene::HostCall;
using followscene::Vec2;

const HostCall kInterstitial{"ad", "1", "0"};

class FollowSceneConfirmTest : public FollowSceneTest {
protected:
    void SetUp() override {
        FollowSceneTest::SetUp();
        if (HasFatalFailure()) return;
        openForDrawing();
        take();
    }
    engine::Widget* confirm() const { return widget("Image_confirm_over"); }
    engine::Node* hand() const { return follow->getChildByTag(FollowScene::kHandTag); }
};

// The real finale: every step painted by touches, the view freezes (stage 1), the page is saved
// (stage 2).
TEST_F(FollowSceneConfirmTest, ConfirmButtonIsInertUntilThePageIsSaved) {
    for (int k = 0; k < step().stepCount; ++k) {
        ASSERT_EQ(step().curStep, k);
        for (const std::string& piece : step().getStepPics(k)) paintRows(piece, 1, 1000);
        EXPECT_FALSE(confirm()->isVisible());
        director.runFor(1.6);  // the check finds the step covered and moves on
        if (k + 1 < step().stepCount) director.runFor(followscene::kStepChange);
    }
    director.runFor(3.2);  // 0.1 s, then the 3 s shrink and the freeze
    ASSERT_TRUE(confirm()->isVisible());
    auto* pointer = dynamic_cast<engine::SkeletonAnimation*>(hand());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->position(), Vec2(667, 255));
    ASSERT_NE(pointer->currentEntry(), nullptr);
    EXPECT_EQ(pointer->currentEntry()->animation->name, "anim_hand");
    EXPECT_TRUE(pointer->currentEntry()->loop);
    EXPECT_TRUE(follow->penPanel->hidden);
    EXPECT_FALSE(follow->nextButton->isVisible());

    // Pressed before the page is saved: nothing.
    ASSERT_FALSE(engine::SettingsStore::instance().getBool("spine1", false));
    tap(confirm());
    EXPECT_TRUE(confirm()->isVisible());
    EXPECT_EQ(hand(), pointer);
    EXPECT_EQ(takeDrawingEvents(), std::vector<HostCall>{});

    // The save completes off the engine thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!engine::SettingsStore::instance().getBool("spine1", false) &&
           std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    ASSERT_TRUE(engine::SettingsStore::instance().getBool("spine1", false)) << "the page was never saved";
    director.runFor(0.6);  // past the earlier press's lock-out
    EXPECT_FALSE(step().playStarted);

    tap(confirm());
    EXPECT_EQ(hand(), nullptr);
    EXPECT_FALSE(confirm()->isVisible());
    EXPECT_EQ(takeDrawingEvents(), (std::vector<HostCall>{{"level", level, "2"}}));
    director.runFor(1.1);
    EXPECT_TRUE(step().playStarted);
    EXPECT_TRUE(widget("Panel_acts")->isVisible());
    EXPECT_FALSE(widget("Panel_step_ctl")->isVisible());

    // Leaving once play has started tells the host nothing more.
    tap(widget("Image_back"));
    EXPECT_EQ(takeDrawingEvents(), std::vector<HostCall>{});
}

// 0.7 s after the hand appears, once, however quickly the child confirms.
TEST_F(FollowSceneConfirmTest, InterstitialIsAskedFor07SecondsAfterTheHand) {
    follow->showConfirmBtn(1);
    follow->showConfirmBtn(2);
    director.runFor(0.3);
    tap(confirm());
    director.runFor(0.35);
    std::vector<HostCall> sent = take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kInterstitial), 0) << "not before 0.7 s";
    director.runFor(0.1);
    EXPECT_EQ(take(), std::vector<HostCall>{kInterstitial});
    director.runFor(3);
    sent = take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kInterstitial), 0);
}

}  // namespace
