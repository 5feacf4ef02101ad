// The engine-thread rule: what the worker's jobs hold is released on the engine thread, and in
// checked builds an engine object touched from another thread stops the program.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/EngineThread.h"
#include "engine/base/EngineThreadQueue.h"
#include "engine/base/Ref.h"

namespace {

// Writes the id of the destroying thread through a pointer, so a test can tell both whether and
// where the object was freed. One test leaves a background job with the last reference and checks
// the id before and after the drain; the other retains from a second thread and expects the
// process to die. The id pointed to must outlive the object.
class ThreadNotingRef : public engine::Ref {
public:
    explicit ThreadNotingRef(std::thread::id* freedOn) : freedOn_(freedOn) {}
    ~ThreadNotingRef() override { *freedOn_ = std::this_thread::get_id(); }

private:
    std::thread::id* freedOn_;
};

TEST(EngineThread, WhatAJobHoldsIsReleasedOnTheEngineThread) {
    engine::recordEngineThread();
    // A default id matches no running thread, so it means "not freed yet".
    std::thread::id freedOn;
    auto* object = new ThreadNotingRef(&freedOn);
    engine::RefPtr<ThreadNotingRef> held(object);
    // Drops the reference that came with new, leaving `held` as the sole owner.
    object->release();
    engine::runInBackground([held] { return held.get() != nullptr; }, nullptr);
    // Now the job's captured copy is the last reference.
    held.reset();
    engine::waitForBackgroundWork();
    EXPECT_EQ(freedOn, std::thread::id()) << "still held by the spent job until the engine thread drains";
    engine::EngineThreadQueue::instance().drain();
    EXPECT_EQ(freedOn, std::this_thread::get_id());
}

TEST(EngineThreadDeathTest, RetainFromAnotherThreadStops) {
#if !defined(NDEBUG) || defined(QZ_CHECK_ENGINE_THREAD)
    // Re-runs the test binary for the child instead of only forking, because earlier tests may
    // have left threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::recordEngineThread();
            std::thread::id freedOn;
            auto* object = new ThreadNotingRef(&freedOn);
            std::thread([object] { object->retain(); }).join();
        },
        "retain off the engine thread");
#else
    // With the check compiled out, the retain would return normally and the death expectation
    // would fail.
    GTEST_SKIP() << "engine-thread checks are off in this build";
#endif
}

}  // namespace
