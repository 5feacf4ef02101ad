// Director: the frame loop and the one running scene.
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/EngineThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"

namespace engine {


Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::kSystemPriority, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

// --- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    QZ_ASSERT_ENGINE_THREAD("runWithScene");
    QZ_ASSERT(scene != nullptr, "runWithScene: scene is null");
    QZ_ASSERT(runningScene_ == nullptr && nextScene_ == nullptr, "runWithScene: a scene already runs");
    scene->retain();
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    QZ_ASSERT_ENGINE_THREAD("replaceScene");
    QZ_ASSERT(scene != nullptr, "replaceScene: scene is null");
    if (scene == nextScene_) return;
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::switchToNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    // A transition takes the old scene over and exits it when it finishes; the scene a
    // transition hands over to was already entered by it.
    const bool nextIsTransition = next->isTransition();
    const bool oldWasTransition = old && old->isTransition();
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    if (old) old->release();
    if (!oldWasTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::tearDownScenes() {
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    if (nextScene_) {
        // A scene that never ran may already have actions and timers holding its nodes.
        Scene* pending = nextScene_;
        nextScene_ = nullptr;
        pending->cleanup();
        pending->release();
    }
}

// --- view ---------------------------------------------------------------------------------

void Director::setDesignResolution(Size designSize) {
    QZ_ASSERT(designSize.width > 0 && designSize.height > 0, "design resolution must be positive");
    designSize_ = designSize;
}

Vec2 Director::frameToDesign(Vec2 framePoint) const {
    return {framePoint.x * designSize_.width / frameSize_.width,
            (frameSize_.height - framePoint.y) * designSize_.height / frameSize_.height};
}

// --- frame loop ---------------------------------------------------------------------------

void Director::runOnEngineThread(std::function<void()> fn) { EngineThreadQueue::instance().post(std::move(fn)); }

void Director::mainLoop() {
    EngineThreadQueue::instance().drain();
    if (endRequested_) {
        tearDownScenes();
        AutoreleasePool::instance().drain();
        return;
    }
    if (!animating_) return;

    scheduler_->update(static_cast<float>(kFrameInterval));
    const bool sceneTookOver = nextScene_ && !nextScene_->isTransition();
    if (nextScene_) switchToNextScene();
    if (renderHook_ && runningScene_) renderHook_(runningScene_);
    AutoreleasePool::instance().drain();
    // The scene before (and the fade between) are gone now: what only they showed can go too.
    if (sceneTookOver && sceneChangeHook_) sceneChangeHook_();
    ++totalFrames_;
}

void Director::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) mainLoop();
}

void Director::runFor(double seconds) {
    runFrames(static_cast<int>(std::ceil(seconds / kFrameInterval - 1e-6)));
}

void Director::reset() {
    // Saves in flight finish first (a file asked for just before shut-down is still written), and
    // their results are handed over with the rest of the queue.
    waitForBackgroundWork();
    EngineThreadQueue::instance().drain();
    tearDownScenes();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    // Releasing the scenes may autorelease more objects; drain until nothing is left.
    for (int i = 0; i < 8 && AutoreleasePool::instance().size() > 0; ++i) AutoreleasePool::instance().drain();
    scheduler_->setTimeScale(1.0f);
    designSize_ = {1334.0f, 750.0f};
    frameSize_ = designSize_;
    animationInterval_ = kFrameInterval;
    animating_ = true;
    endRequested_ = false;
    totalFrames_ = 0;
}

}  // namespace engine
