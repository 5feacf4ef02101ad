/*
 * Steps a local scheduler by hand in frames of 1/60 s and counts the callbacks. Targets are local
 * variables that lend only their address as an identity. Per-frame updates are ordered by
 * priority, while timers are found by target and key and have an interval, a repeat count and a
 * delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"

using engine::Scheduler;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void step(Scheduler& s, int frames) {
    for (int i = 0; i < frames; ++i) s.update(kDt);
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    Scheduler s;
    std::string order;
    int a, b, c, d;
    // b's −1 sorts before the two fives, kSystemPriority sorts before that, and a precedes c
    // because it was added first.
    s.scheduleUpdate(&a, 5, false, [&](float) { order += 'a'; });
    s.scheduleUpdate(&b, -1, false, [&](float) { order += 'b'; });
    s.scheduleUpdate(&c, 5, false, [&](float) { order += 'c'; });
    s.scheduleUpdate(&d, Scheduler::kSystemPriority, false, [&](float) { order += 'd'; });
    s.update(kDt);
    EXPECT_EQ(order, "dbac");
}

TEST(SchedulerTest, TimersFireOnTheExpectedFrame) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expectedCalls;
    };
    // A repeat count of n gives n + 1 calls, and without a delay the first call comes after one
    // interval: 0.5 s over 600 frames means calls on frames 30, 60 and so on up to 600, which is
    // 20. Frames 59 and 60 pin the one-second delay to the exact frame, although sixty float steps
    // need not add up to exactly 1.
    const Case cases[] = {
        {0.0f, 0, 1.0f, 59, 0},                        // once after 1 s: not yet on frame 59
        {0.0f, 0, 1.0f, 60, 1},                        // ... fires on frame 60
        {0.0f, 0, 1.0f, 600, 1},                       // ... and only once
        {0.5f, Scheduler::kRepeatForever, 0, 600, 20}, // every 0.5 s for 10 s, no drift
        {0.25f, 2, 0, 600, 3},                         // first call plus two repeats
        {0.0f, Scheduler::kRepeatForever, 0, 10, 10},  // interval 0: every frame
    };
    for (const Case& c : cases) {
        Scheduler s;
        int owner = 0, calls = 0;
        s.schedule(&owner, "t", c.interval, c.repeat, c.delay, false, [&](float) { ++calls; });
        step(s, c.frames);
        EXPECT_EQ(calls, c.expectedCalls) << "interval " << c.interval << " delay " << c.delay
                                          << " frames " << c.frames;
    }
}

TEST(SchedulerTest, SameKeyReplacesAndPausedTargetsWait) {
    Scheduler s;
    int owner = 0;
    std::vector<int> fired;
    s.schedule(&owner, "k", 0, 0, 0.5f, false, [&](float) { fired.push_back(1); });
    s.schedule(&owner, "k", 0, 0, 1.0f, false, [&](float) { fired.push_back(2); });
    // Frame 40 is 0.67 s, past the first timer's 0.5 s, so silence shows it was replaced. The 100
    // paused frames don't count: 40 + 20 frames make up the second timer's 1 s.
    step(s, 40);
    EXPECT_TRUE(fired.empty());
    s.pauseTarget(&owner);
    step(s, 100);
    EXPECT_TRUE(fired.empty());
    s.resumeTarget(&owner);
    step(s, 20);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_FALSE(s.isScheduled(&owner, "k"));
}

TEST(SchedulerTest, CallbacksMayUnscheduleAndScheduleDuringAFrame) {
    Scheduler s;
    int a, b, c;
    int aCalls = 0, bCalls = 0, cCalls = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        ++aCalls;
        s.unscheduleUpdate(&b);  // b comes later this frame: it must not run
        s.scheduleUpdate(&c, -10, false, [&](float) { ++cCalls; });
    });
    s.scheduleUpdate(&b, 1, false, [&](float) { ++bCalls; });
    s.update(kDt);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(cCalls, 0);  // added during the frame: first runs next frame
    s.unscheduleUpdate(&a);
    s.update(kDt);
    EXPECT_EQ(cCalls, 1);
    EXPECT_TRUE(s.hasUpdate(&c));
    EXPECT_FALSE(s.hasUpdate(&a));

    int owner = 0, timerCalls = 0;
    s.schedule(&owner, "self", 0, Scheduler::kRepeatForever, 0, false, [&](float) {
        ++timerCalls;
        // The timer removes itself from inside its own call; without that, five frames would give
        // five calls.
        s.unschedule(&owner, "self");
    });
    step(s, 5);
    EXPECT_EQ(timerCalls, 1);
}

TEST(SchedulerTest, TimeScaleStretchesTime) {
    Scheduler s;
    int owner = 0, calls = 0;
    s.setTimeScale(0.5f);
    s.schedule(&owner, "t", 0, 0, 1.0f, false, [&](float) { ++calls; });
    // 60 frames × 1/60 s × 0.5 is only 0.5 s of scheduler time; the second 60 frames reach the
    // delay of 1 s.
    step(s, 60);
    EXPECT_EQ(calls, 0);
    step(s, 60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
