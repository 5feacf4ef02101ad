// DrawStep: the skeletons that keep the picture alive while the child draws. On the first step a
// third instance of the picture's skeleton demonstrates the drawing ("add1_1") until the child
// touches the screen, and comes back 5 s after a touch when no finger is down. A second instance
// blinks the character's eyes at random whole-second intervals. A fourth lays the character's line
// art over the pieces (and the strokes), so the child colours inside the character's own outlines;
// a fifth holds the pieces' white shapes for the frozen finished view, which the stage shows
// behind, so what is left uncoloured stays white there.
#include "game/core/Random.h"
#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

const char* const kDemoAnimation = "add1_1";
// Above the pieces of the current step (300) and below the introductions and the demonstration (400).
constexpr int kLineArtZOrder = 350;

// Under every piece and stroke.
constexpr int kUnderlayZOrder = -1;

std::string lineArtAnimation(int step) { return "line" + std::to_string(step + 1); }
std::string underlayAnimation(int step) { return "fill" + std::to_string(step + 1); }

}  // namespace

void DrawStep::loopCheckGuide() {
    if (!bodySkeleton || !bodySkeleton->hasAnimation(kDemoAnimation) || curStep != 0) return;
    if (!touching) {
        if (!guideSkeleton) {
            guideSkeleton = createShippedSkeleton();
            if (!guideSkeleton) return;
            rootContainer->addChild(guideSkeleton, 0);
            guideSkeleton->setPosition(bodySkeleton->position());
            guideSkeleton->setScale(bodySkeleton->scale());
            guideSkeleton->setVisible(false);
        }
        checkGuide();
        if (curStep != 0) return;
    }
    VkHelper::delayCall(rootContainer, 5.0f, [this] { loopCheckGuide(); }, guideTag);
}

void DrawStep::checkGuide() {
    if (curStep != 0 || !guideSkeleton || guideSkeleton->isVisible()) return;
    guideSkeleton->setAnimation(0, kDemoAnimation, true);
    guideSkeleton->setVisible(true);
    guideSkeleton->setLocalZOrder(400);
}

void DrawStep::cancelGuide() {
    if (curStep == 0 && bodySkeleton && bodySkeleton->hasAnimation(kDemoAnimation) && guideSkeleton) {
        guideSkeleton->setVisible(false);
        VkHelper::delayCall(rootContainer, 5.0f, [this] { loopCheckGuide(); }, guideTag);
    }
    if (curStep >= 1 && guideSkeleton) {
        guideSkeleton->removeFromParent();
        guideSkeleton = nullptr;
    }
}

void DrawStep::createLineArtSpine() {
    if (!bodySkeleton || !bodySkeleton->hasAnimation(lineArtAnimation(0))) return;
    for (auto [skeleton, z] : {std::pair{&lineSkeleton, kLineArtZOrder}, std::pair{&underlaySkeleton, kUnderlayZOrder}}) {
        *skeleton = createWorkingSkeleton();
        if (!*skeleton) continue;
        rootContainer->addChild(*skeleton, z);
        (*skeleton)->setPosition(bodySkeleton->position());
        (*skeleton)->setVisible(false);
    }
}

void DrawStep::showLineArt() {
    if (!isStepShown() || !lineSkeleton || !lineSkeleton->hasAnimation(lineArtAnimation(curStep))) return;
    lineSkeleton->setAnimation(0, lineArtAnimation(curStep), false);
    lineSkeleton->setVisible(true);
}

void DrawStep::showWhiteShapes() {
    const std::string all = underlayAnimation(stepCount - 1);
    if (!underlaySkeleton || !underlaySkeleton->hasAnimation(all)) return;
    underlaySkeleton->setAnimation(0, all, false);
    underlaySkeleton->setVisible(true);
}

void DrawStep::createEyeSpine() {
    if (!hasEyeSkeleton()) return;
    eyeSkeleton = createShippedSkeleton();
    if (!eyeSkeleton) return;
    rootContainer->addChild(eyeSkeleton, 200);
    eyeSkeleton->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    eyeSkeleton->setAnimation(0, "act0", false);
    randomEye();
}

void DrawStep::randomEye() {
    eyeSkeleton->runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(Random::get(4, 9))), engine::CallFunc::create([this] {
             eyeSkeleton->setAnimation(0, "act0", false);
             randomEye();
         })}));
}
