// TransitionFade: timing, the hand-over to the in-scene and drawing through the colour.
#include "engine/nodes/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// The same slack the scheduler gives timers: 30 frames make exactly 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* inScene, Color3B color) {
    return createAutoreleased<TransitionFade>(duration, inScene, color);
}

// Creation fixes both ends of the fade. The in-scene must still be off stage because onEnter() is
// what enters it.
bool TransitionFade::init(float duration, Scene* inScene, Color3B color) {
    QZ_ASSERT(inScene != nullptr, "a fade needs a scene to fade to");
    QZ_ASSERT(!inScene->isRunning(), "a fade's in-scene must not be on stage yet");
    if (!Scene::init()) return false;
    // A negative duration becomes 0, which progress() treats as already finished, so the first
    // update() hands over.
    duration_ = std::max(0.0f, duration);
    color_ = color;
    in_ = inScene;
    // Null when no scene is running, hence the null checks on out_ elsewhere.
    out_ = Director::instance().runningScene();
    return true;
}

TransitionFade::TransitionFade() = default;

// Covers a transition destroyed without onExit(); after onExit() the call finds no listener and
// does nothing.
TransitionFade::~TransitionFade() { removeTouchBlocker(); }

float TransitionFade::progress() const {
    // Avoids dividing by zero.
    if (duration_ <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

std::uint8_t TransitionFade::fadeOpacity() const {
    const float p = progress();
    // Rises to 1 at the midpoint, then falls back. In a 2 s fade, 0.5 s gives p = 0.25, alpha 0.5
    // and opacity 128; 1 s gives 255; 1.5 s gives 128 again.
    const float alpha = p < 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
    return static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
}

// ============================================================================================
// Life cycle
// ============================================================================================

void TransitionFade::onEnter() {
    Scene::onEnter();
    touchBlocker_ = TouchOneByOneListener::create();
    touchBlocker_->onBegan = [](const Touch&) { return true; };
    touchBlocker_->setSwallowTouches(true);
    Director::instance().eventDispatcher().addEventListenerWithFixedPriority(touchBlocker_.get(),
                                                                             std::numeric_limits<int>::min());
    if (out_) out_->onExitTransitionDidStart();
    // The in-scene enters now, but its onEnterTransitionDidFinish() waits for onExit() after a
    // hand-over.
    in_->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    // Taken over by another transition (or handed over): time stops here.
    unscheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    removeTouchBlocker();
    // The out-scene already had onExitTransitionDidStart() in onEnter(), so only the last two
    // steps remain.
    if (out_) {
        out_->onExit();
        out_->cleanup();
        out_.reset();
    }
    // After a hand-over the in-scene stays on stage, so it must not be exited or cleaned up here.
    if (handedOver_) {
        in_->onEnterTransitionDidFinish();
    } else {
        // Replaced or torn down before the end: the in-scene leaves the stage with it.
        in_->onExitTransitionDidStart();
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionFade::removeTouchBlocker() {
    if (!touchBlocker_) return;
    Director::instance().eventDispatcher().removeEventListener(touchBlocker_.get());
    touchBlocker_.reset();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    // Summed frame times may land just short: with a duration of 0.5, an elapsed 0.4999995 counts
    // as done, while 0.499 waits.
    if (elapsed_ + kTimeEpsilon < duration_) return;
    // Makes progress() exactly 1, so a late draw shows the in-scene with no colour over it.
    elapsed_ = duration_;
    // Must be set before replaceScene(), since onExit() reads it to choose between finishing and
    // exiting the in-scene.
    handedOver_ = true;
    unscheduleUpdate();
    Director::instance().replaceScene(in_.get());
}

// ============================================================================================
// Drawing
// ============================================================================================

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The scenes are drawn exactly as they would be as the running scene.
    Scene* shown = isShowingInScene() ? in_.get() : out_.get();
    // With no out-scene, the first half draws only the colour.
    if (shown) shown->visit(renderer, parentToWorld);

    const std::uint8_t opacity = fadeOpacity();
    if (opacity == 0) return;
    // The transition's own transform moves only the colour quad; the scene above got the parent's
    // transform.
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    const Size size = contentSize();
    const DrawVertex corners[4] = {{toWorld.apply(Vec2{0.0f, 0.0f}), {}},
                                   {toWorld.apply(Vec2{size.width, 0.0f}), {}},
                                   {toWorld.apply(Vec2{size.width, size.height}), {}},
                                   {toWorld.apply(Vec2{0.0f, size.height}), {}}};
    // Premultiplied "over", like everything drawn into a target: the screen stays opaque.
    const Color4B colour{mulDiv255(color_.r, opacity), mulDiv255(color_.g, opacity), mulDiv255(color_.b, opacity),
                         opacity};
    // The channels are already scaled by opacity (red 200 at opacity 128 is about 100), so a blend
    // that multiplies by alpha again would darken the colour.
    renderer.drawQuad(nullptr, corners, colour, BlendFunc::premultiplied());
}

}  // namespace engine
