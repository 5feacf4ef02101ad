// FollowScene: what the step engine calls back. The step buttons follow the current step, a new
// step may bring a new pen, and the finished drawing brings the confirm button (with a pointing
// hand and an interstitial request), then the play controls.
#include "game/core/JavaApi.h"
#include "game/core/VkHelper.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowScene.h"
#include "game/freedraw/UIPenSelect.h"
#include "game/stepengine/DrawStep.h"
#include "game/widgets/SpriteButton.h"

namespace {

constexpr float kInsertAdDelay = 0.7f;
// The hand points at the confirm button from just below the middle of the screen.
constexpr float kHandDrop = 120.0f;

}  // namespace

void FollowScene::setButtonOn(engine::Widget* button, bool on) {
    button->setEnabled(on);
    button->setBright(on);
}

// The child may go back only from the newest step, one step at a time.
void FollowScene::updateStepCtl(int mode) {
    if (mode == 1) {
        setButtonOn(nextButton, false);
        setButtonOn(lastButton, false);
        return;
    }
    const int cur = stepEngine->curStep;
    if (cur < 0 || cur >= stepEngine->stepCount) return;
    const int level = stepEngine->stepLevels[static_cast<std::size_t>(cur)];
    if (level <= 1) {
        setButtonOn(nextButton, false);
    } else if (level == 2) {
        setButtonOn(nextButton, true);
    }
    setButtonOn(lastButton, cur >= 1 && cur == stepEngine->maxStep);
}

void FollowScene::changePen() {
    if (!penPanel->userPicked) penPanel->randomColor();
}

void FollowScene::showActPanel(bool) {
    widget("Panel_acts")->setVisible(true);
    widget("Panel_step_ctl")->setVisible(false);
}

void FollowScene::preparePlayUI() {
    addStage();
    penPanel->hide();
    widget("Panel_history")->setVisible(false);
    lastButton->setVisible(false);
    nextButton->setVisible(false);
    scheduleUpdate();
}

void FollowScene::showConfirmBtn(int stage) {
    engine::Widget* confirm = widget("Image_confirm_over");
    if (stage == 1) {
        confirm->setVisible(true);
        if (auto* hand = engine::SkeletonAnimation::create("anim/hand.json", "anim/hand.atlas", 1.0f)) {
            addChild(hand, 0, kHandTag);
            hand->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.5f - kHandDrop);
            hand->setAnimation(0, "anim_hand", true);
        }
        showInsertAd();
        return;
    }
    new SpriteButton(confirm, [this, confirm] {
        removeChildByTag(kHandTag);
        confirm->setVisible(false);
        stepEngine->gotoPlay();
        JavaApi::JavaInterface("level", levelName, "2");
    });
}

void FollowScene::showInsertAd() {
    VkHelper::delayCall(this, kInsertAdDelay, [] { JavaApi::JavaInterface("ad", "1", "0"); });
}
