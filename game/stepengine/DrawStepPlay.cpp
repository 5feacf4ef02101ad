// DrawStep: play mode. The picture's skeleton is loaded again from the working files, so that it
// wears the page the child's drawing was saved into, and fades in where the finished view was
// frozen; then it plays the first of three actions with the picture's own sound and walks
// towards a held finger, mirrored to face the way it walks. A saved drawing opened from the
// gallery starts here at once.
#include <algorithm>
#include <cmath>

#include "game/core/VkHelper.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/stepengine/DrawStep.h"

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kCharacterScale = 0.6f;
// Below the screen's centre, where the finale left the frozen character.
constexpr float kCharacterDrop = 190.0f;
constexpr int kCharacterZOrder = 100;
constexpr float kWalkPerFrame = 2.8f;
constexpr float kArrivalDistance = 10.0f;
// The stage: right of the scene's left buttons, left of the action buttons (x from 1170).
constexpr float kStageLeft = 140, kStageRight = 1160;

// The box the skeleton's three actions reach over a whole loop, in skeleton space (sampled 30
// times a second).
engine::Rect actionBounds(const engine::SkeletonAnimation& node) {
    engine::Skeleton skeleton(node.skeleton().sharedData());
    engine::Rect all = skeleton.bounds();
    float minX = all.minX(), minY = all.minY(), maxX = all.maxX(), maxY = all.maxY();
    for (const char* name : {"anim1", "anim2", "anim3"}) {
        const engine::Animation* action = skeleton.data().findAnimation(name);
        if (!action) continue;
        for (float t = 0; t <= action->duration; t += 1.0f / 30) {
            skeleton.setToSetupPose();
            action->apply(skeleton, t);
            skeleton.updateWorldTransforms();
            const engine::Rect box = skeleton.bounds();
            minX = std::min(minX, box.minX()), maxX = std::max(maxX, box.maxX());
            minY = std::min(minY, box.minY()), maxY = std::max(maxY, box.maxY());
        }
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

void DrawStep::gotoPlay() {
    VkHelper::playEffect("music/finish_allstep.mp3", false);
    if (snapshotRT) {
        // The frozen view shows through its display sprite, so that is what fades.
        snapshotRT->sprite()->runAction(
            engine::Sequence::create({engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this] {
                                          snapshotRT->removeFromParent();
                                          snapshotRT = nullptr;
                                      })}));
    }
    // The page was rewritten: the character must read it from the file, not from the cache.
    engine::TextureCache::instance().removeTextureForKey(engine::FileUtils::instance().writablePath() +
                                                         pictureName + ".png");
    if (bodySkeleton) bodySkeleton->removeFromParent();
    rootContainer->setScale(1.0f);
    rootContainer->setPosition(0, 0);

    // The saved page holds the drawing's own colours; the character shows them as stored.
    engine::Image::setPNGPremultipliedAlphaEnabled(false);
    bodySkeleton = createWorkingSkeleton();
    engine::Image::setPNGPremultipliedAlphaEnabled(true);

    if (bodySkeleton) {
        rootContainer->addChild(bodySkeleton, kCharacterZOrder);
        bodySkeleton->setPosition(visibleSize.width / 2, visibleSize.height / 2 - kCharacterDrop);
        bodySkeleton->setScale(kCharacterScale);
        bodySkeleton->setOpacity(0);
        bodySkeleton->runAction(engine::Sequence::create(
            {engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this] { startPlay(); })}));
        bodySkeleton->setAnimation(0, "stop", true);
    } else {
        // Nothing to show, but the scene still moves on to its play controls after the fade.
        VkHelper::delayCall(rootContainer, kFadeSeconds, [this] { startPlay(); });
    }
    rootContainer->setOpacity(255);
}

void DrawStep::startPlay() {
    if (bodySkeleton) {
        const engine::Rect reach = actionBounds(*bodySkeleton);
        const float scale = std::fabs(bodySkeleton->scaleY());
        // Mirrored, either side of the character may lead.
        const float half = std::max(-reach.minX(), reach.maxX()) * scale;
        const float bottom = std::max(0.0f, -reach.minY() * scale);
        const float top = std::max(0.0f, reach.maxY() * scale);
        walkArea =
            engine::Rect(kStageLeft + half, bottom, std::max(0.0f, kStageRight - kStageLeft - 2 * half),
                         std::max(0.0f, visibleSize.height - top - bottom));
        bodySkeleton->setAnimation(0, "anim1", true);
    }
    owner->showActPanel(true);
    VkHelper::playEffect(musicPath.c_str(), false);
    playStarted = true;
}

void DrawStep::changeAct(int a) {
    if (a != -1) act = a;
    if (!bodySkeleton) return;
    if (act < 1 || act > 3) act = 1;
    bodySkeleton->setAnimation(0, "anim" + std::to_string(act), true);
    VkHelper::playEffect(musicPath.c_str(), false);
}

void DrawStep::update(float /*dt*/) {
    // (0, 0) is "no finger": the walk is counted in frames, not in the frame's time.
    if (!playStarted || !bodySkeleton || playTarget == engine::Vec2(0, 0)) return;
    const engine::Vec2 at = bodySkeleton->position();
    const engine::Vec2 way = playTarget - at;
    const float distance = way.length();
    if (distance < kArrivalDistance) return;
    // The artwork faces right (facing +1) or left (-1); it is mirrored to face the way it walks.
    const float width = std::fabs(bodySkeleton->scaleX());
    bodySkeleton->setScaleX(way.x > 0 ? width * facing : -width * facing);
    const engine::Vec2 next = at + way * (kWalkPerFrame / distance);
    bodySkeleton->setPosition(std::clamp(next.x, walkArea.minX(), walkArea.maxX()),
                              std::clamp(next.y, walkArea.minY(), walkArea.maxY()));
}
