// The director: owns the scheduler, the action manager and the event dispatcher, runs one scene at
// a time and advances the world by exactly one fixed frame (1/60 s) per call to mainLoop().
//
// A frame: drain the "run on the engine thread" queue, step the scheduler (actions, updates,
// timers), switch to the next scene if one is pending, render, drain the autorelease pool.
// Tests step frames with runFrames / runFor; nothing ever sleeps.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Math.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

class Director {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    static Director& instance();
    ~Director();

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *eventDispatcher_; }

    // --- scenes ---------------------------------------------------------------------------
    // Starts the first scene (from the next frame on).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of the current frame's updates; the old one exits and
    // is cleaned up. Scenes are never stacked.
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return runningScene_; }
    Scene* nextScene() const { return nextScene_; }

    // --- view -----------------------------------------------------------------------------
    // The design canvas is stretched to the frame in x and y independently (exact fit), so the
    // visible size is the design size and the visible origin is (0, 0).
    void setDesignResolution(Size designSize);
    Size designResolution() const { return designSize_; }
    void setFrameSize(Size frameSize) { frameSize_ = frameSize; }
    Size frameSize() const { return frameSize_; }
    Size visibleSize() const { return designSize_; }
    Vec2 visibleOrigin() const { return {}; }
    // Maps a point of the window (origin top-left, y down, in frame pixels) to design points.
    Vec2 frameToDesign(Vec2 framePoint) const;

    // The host paces frames at this interval; the simulation step stays kFrameInterval.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    // --- frame loop -----------------------------------------------------------------------
    // One frame. While the loop is stopped only the engine-thread queue is drained.
    void mainLoop();
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the host to end the application; the running scene exits at the next frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    std::uint64_t totalFrames() const { return totalFrames_; }
    // Simulated seconds since the director was (re)started.
    double elapsedSeconds() const { return static_cast<double>(totalFrames_) * kFrameInterval; }

    // Test helpers: step N frames, or as many frames as make up `seconds` (rounded up).
    void runFrames(int frames);
    void runFor(double seconds);

    // The only thread-safe entry: runs `fn` on the engine thread at the start of the next frame.
    void runOnEngineThread(std::function<void()> fn);

    // Installed by the rendering layer: called once per frame with the scene to show.
    using RenderHook = std::function<void(Node* scene)>;
    void setRenderHook(RenderHook hook) { renderHook_ = std::move(hook); }
    // Called at the end of the frame in which a scene took over from the one before it (that one
    // and any fade between them released).
    void setSceneChangeHook(std::function<void()> hook) { sceneChangeHook_ = std::move(hook); }

    // Tears the running scene down and starts afresh (used between tests and at shut-down).
    void reset();

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    Director();
    void switchToNextScene();
    void tearDownScenes();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Size designSize_{1334.0f, 750.0f};
    Size frameSize_{1334.0f, 750.0f};
    double animationInterval_ = kFrameInterval;
    bool animating_ = true;
    bool endRequested_ = false;
    std::uint64_t totalFrames_ = 0;
    RenderHook renderHook_;
    std::function<void()> sceneChangeHook_;
};

}  // namespace engine
