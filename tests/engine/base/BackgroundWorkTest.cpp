// The background worker: jobs in the order given, results on the engine thread, a wait that
// really waits, and a forked child that gets a worker of its own; the engine-thread queue the
// results come back through.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/BackgroundWork.h"
#include "engine/base/EngineThreadQueue.h"

namespace {

TEST(BackgroundWork, JobsRunInOrderAndAnswerOnTheEngineThreadInALaterFrame) {
    engine::EngineThreadQueue& engineThreadQueue = engine::EngineThreadQueue::instance();
    engineThreadQueue.drain();
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> answered;
    const std::thread::id engineThread = std::this_thread::get_id();
    bool answeredElsewhere = false;
    for (int i = 0; i < 20; ++i) {
        engine::runInBackground(
            [&, i] {
                // The first job is the slowest: a later one must still wait for it.
                if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
                std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(i);
                return i % 2 == 0;
            },
            [&, i](bool result) {
                answeredElsewhere |= std::this_thread::get_id() != engineThread;
                EXPECT_EQ(result, i % 2 == 0);
                answered.push_back(i);
            });
    }
    engine::waitForBackgroundWork();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(ran.size(), 20u) << "the wait returned before the work was done";
        for (int i = 0; i < 20; ++i) EXPECT_EQ(ran[i], i);
    }
    EXPECT_TRUE(answered.empty()) << "results wait for the engine thread's next drain";
    engineThreadQueue.drain();
    ASSERT_EQ(answered.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answered[i], i);
    EXPECT_FALSE(answeredElsewhere);
}

TEST(EngineThreadQueue, WhatADrainedFunctionPostsWaitsForTheNextDrain) {
    engine::EngineThreadQueue& queue = engine::EngineThreadQueue::instance();
    queue.drain();
    std::vector<int> ran;
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(2); });
    });
    queue.drain();
    EXPECT_EQ(ran, std::vector<int>{1});
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(BackgroundWork, AForkedChildRunsItsOwnJobs) {
    engine::runInBackground([] { return true; }, nullptr);  // the parent's worker exists
    engine::waitForBackgroundWork();
    pid_t child = fork();
    if (child == 0) {
        std::atomic<bool> ran{false};
        engine::runInBackground([&] { return ran = true; }, nullptr);
        engine::waitForBackgroundWork();
        _exit(ran ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
