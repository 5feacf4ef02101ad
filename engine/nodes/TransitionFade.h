// TransitionFade: a scene change through a solid colour. For the first half of the duration the
// running (out) scene shows under the colour growing opaque; from the midpoint the new (in) scene
// shows under the colour fading away. At the end the transition hands over to the in-scene with
// Director::replaceScene, and the director drops the transition without entering the in-scene
// again.
//
// Life cycle, in order (see docs/particles.md, "The fade transition"):
//   entry frame (the director switches to the transition): out.onExitTransitionDidStart,
//     in.onEnter;
//   hand-over frame (the duration has passed): out.onExit, out.cleanup, the out-scene is released,
//     in.onEnterTransitionDidFinish.
// Both scenes keep their updates and actions running in between. A transition that is itself
// replaced before it ends (or torn down) exits both scenes; one that becomes the out-scene of
// another transition freezes where it was.
//
// Input is off while the fade runs: the dispatcher serves only the running scene's graph, which
// is the transition, so no listener attached to a node of either scene hears anything; and a
// swallowing touch listener at the lowest fixed priority keeps fixed-priority touch listeners from
// hearing touches that begin during the fade. Fixed-priority key and custom-event listeners (not
// tied to a scene) are left alone.
#pragma once

#include "engine/base/Math.h"
#include "engine/nodes/Scene.h"

namespace engine {

class TouchOneByOneListener;

class TransitionFade : public Scene {
public:
    // The out-scene is the scene running when the transition is created (none for a first scene).
    static TransitionFade* create(float duration, Scene* inScene, Color3B color = Color3B::black());
    using Scene::init;
    bool init(float duration, Scene* inScene, Color3B color);

    bool isTransition() const override { return true; }

    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    Color3B fadeColor() const { return color_; }
    // 0 at entry … 1 at the hand-over.
    float progress() const;
    // Opacity of the colour drawn over the scene shown now.
    std::uint8_t fadeOpacity() const;
    // From the midpoint on.
    bool isShowingInScene() const { return progress() >= 0.5f; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void update(float dt) override;
    // Draws the scene shown now, then the colour over the whole visible area. Children of the
    // transition itself are not drawn.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    // Out of line, like the destructor: the members need the listener's full type.
    TransitionFade();

protected:
    ~TransitionFade() override;

private:
    void removeTouchBlocker();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    RefPtr<TouchOneByOneListener> touchBlocker_;
    float duration_ = 0.0f;
    Color3B color_;
    double elapsed_ = 0.0;
    bool handedOver_ = false;
};

}  // namespace engine
