// Track 0 over time, in fixed 1/60 s steps as the director runs it: looping, holding the last
// pose, completion reports, and switching animations from the completion listener.
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonFixtures.h"
#include "engine/skeleton/AnimationState.h"

using engine::AnimationState;
using engine::Skeleton;
using engine::TrackEntry;

namespace {

// Steps an AnimationState over the fixture skeleton and notes the frame on which each completion
// is reported. run raises frame_ before calling update, so the listener, called from within
// update, records frame numbers that start at 1. apply then writes the pose into the skeleton,
// where the tests read bones and slots. Expected frames follow from duration times 60: "spin"
// takes 120 frames and "blink" takes 30.
constexpr float kFrame = 1.0f / 60.0f;

// "spin": b's rotation offset goes 0 -> 90 over 1 s then back to 0 at 2 s. "blink": 0.5 s.
const char* kAnimations = R"({
  "spin": {"bones": {"b": {"rotate": [{"time": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 0}]}}},
  "blink": {"slots": {"s": {"attachment": [{"time": 0, "name": "a2"}, {"time": 0.5, "name": "a1"}]}}},
  "still": {"bones": {"b": {"translate": [{"time": 0, "x": 3}]}}}
})";

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = skeltest::fixtureSkeleton(kAnimations);
        ASSERT_NE(data_, nullptr);
        skeleton_ = std::make_unique<Skeleton>(data_);
        state_ = std::make_unique<AnimationState>(data_);
        // Captures this, so the fixture must live as long as state_, which it owns.
        state_->setCompleteListener([this](const TrackEntry& entry) {
            completions_.push_back(frame_);
            names_.push_back(entry.animation->name);
        });
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            // Time moves first and the pose follows, so the skeleton shows the time reached by
            // this frame.
            state_->update(kFrame);
            state_->apply(*skeleton_);
        }
    }
    // Bone 1 is "b", whose setup rotation is 10; taking that away leaves what the animation adds.
    float rotationOffset() const { return skeleton_->bones()[1].rotation - 10; }

    std::shared_ptr<const engine::SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    int frame_ = 0;
    std::vector<int> completions_;  // frame numbers
    std::vector<std::string> names_;
};

TEST_F(AnimationStateTest, LoopingAnimationWrapsAndReportsEveryLoop) {
    ASSERT_NE(state_->setAnimation(0, "spin", true), nullptr);
    run(30);  // 0.5 s
    EXPECT_NEAR(rotationOffset(), 45, 1e-2f);
    run(150);  // 3 s: a second loop is half done
    EXPECT_NEAR(rotationOffset(), 90, 1e-2f);
    run(246);  // 7.1 s in all
    // 426 frames hold three whole loops of 120; the fourth would end at frame 480.
    EXPECT_EQ(completions_, (std::vector<int>{120, 240, 360}));
    EXPECT_EQ(state_->current()->completions, 3);
}

TEST_F(AnimationStateTest, NonLoopingAnimationReportsOnceAndHoldsItsLastPose) {
    state_->setAnimation(0, "blink", false);
    run(1);
    EXPECT_EQ(skeleton_->slots()[0].attachment->name(), "a2");
    run(179);  // 3 s
    // 0.5 s is 30 frames, and the 150 frames after that add no second report.
    EXPECT_EQ(completions_, (std::vector<int>{30}));
    EXPECT_EQ(skeleton_->slots()[0].attachment->name(), "a1");

    state_->setAnimation(0, "spin", false);
    run(180);
    EXPECT_NEAR(rotationOffset(), 0, 1e-3f);  // held at 2 s; a loop would be back at 90
    run(1);
    // "spin" began after frame 180 and lasts 120 frames, so it completes at 300; the frames after
    // that stay silent.
    EXPECT_EQ(completions_, (std::vector<int>{30, 300}));
}

TEST_F(AnimationStateTest, SettingAnAnimationRestartsFromTheSetupPose) {
    state_->setAnimation(0, "still", true);
    run(10);
    // Setup x 10 plus the keyed 3.
    EXPECT_FLOAT_EQ(skeleton_->bones()[1].x, 13);
    // "blink" does not key b, so b returns to its setup x instead of keeping 13.
    state_->setAnimation(0, "blink", true);
    run(1);
    EXPECT_FLOAT_EQ(skeleton_->bones()[1].x, 10);
    EXPECT_NEAR(state_->current()->trackTime, kFrame, 1e-6);
}

TEST_F(AnimationStateTest, ListenerMaySwitchAnimationsMidUpdate) {
    // Replaces the listener from SetUp, so it has to do the recording itself. The entry is read
    // before setAnimation puts another one on the track.
    state_->setCompleteListener([this](const TrackEntry& entry) {
        completions_.push_back(frame_);
        names_.push_back(entry.animation->name);
        if (entry.animation->name == "blink") state_->setAnimation(0, "spin", true);
    });
    state_->setAnimation(0, "blink", true);
    run(30);
    ASSERT_EQ(names_, (std::vector<std::string>{"blink"}));
    EXPECT_EQ(state_->current()->animation->name, "spin");
    // The new animation starts at zero, even though it was set in the middle of an update.
    EXPECT_EQ(state_->current()->trackTime, 0.0);
    run(120);
    EXPECT_EQ(names_, (std::vector<std::string>{"blink", "spin"}));
    // "spin" starts at frame 30, and its first loop of 120 frames ends at 150.
    EXPECT_EQ(completions_, (std::vector<int>{30, 150}));
}

TEST_F(AnimationStateTest, ALargeStepReportsEveryLoopItCrosses) {
    state_->setAnimation(0, "blink", true);
    // 1.6 s crosses the loop ends at 0.5, 1.0 and 1.5 s. Reports come from update alone, as apply
    // is not called.
    state_->update(1.6f);
    EXPECT_EQ(names_.size(), 3u);
}

TEST_F(AnimationStateTest, UnknownAnimationKeepsTheTrack) {
    skeltest::LogCatcher log;
    state_->setAnimation(0, "spin", true);
    EXPECT_EQ(state_->setAnimation(0, "fly", true), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("no animation 'fly'"));
    // The failed request returns null and must leave "spin" running.
    EXPECT_EQ(state_->current()->animation->name, "spin");
    EXPECT_TRUE(data_->findAnimation("spin") && !data_->findAnimation("fly"));
}

}  // namespace
