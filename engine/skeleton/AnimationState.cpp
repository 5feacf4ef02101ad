// Track 0: time, loop wrapping, completion reports.
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Frame times add up with rounding error; a loop counts as complete this close to its end, so
// that 60 steps of 1/60 s complete a one-second loop on the 60th step.
constexpr double kTimeTolerance = 1e-4;

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    QZ_ASSERT(data_ != nullptr, "an animation state needs skeleton data");
}

const TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    QZ_ASSERT(trackIndex == 0, "skeletons play on track 0 only");
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        logWarning("SKEL: no animation '%s'", name.c_str());
        return nullptr;
    }
    entry_ = TrackEntry{trackIndex, animation, loop, 0.0, 0};
    ++generation_;
    return &entry_;
}

void AnimationState::update(float dt) {
    if (!entry_.animation) return;
    entry_.trackTime += dt;
    double duration = entry_.animation->duration;
    int due = 0;
    if (entry_.loop && duration > 0.0) {
        due = static_cast<int>(std::floor((entry_.trackTime + kTimeTolerance) / duration));
    } else if (entry_.trackTime + kTimeTolerance >= duration) {
        due = 1;  // a non-looping (or zero-length) animation completes once
    }
    unsigned generation = generation_;
    while (entry_.completions < due) {
        ++entry_.completions;
        if (!listener_) continue;
        CompleteListener listener = listener_;  // the call may replace listener_
        listener(entry_);
        if (generation != generation_) return;  // the listener started another animation
    }
}

float AnimationState::animationTime() const {
    if (!entry_.animation) return 0.0f;
    double duration = entry_.animation->duration;
    if (duration <= 0.0) return 0.0f;
    if (!entry_.loop) return static_cast<float>(std::min(entry_.trackTime, duration));
    return static_cast<float>(std::fmod(entry_.trackTime, duration));
}

void AnimationState::apply(Skeleton& skeleton) const {
    QZ_ASSERT(skeleton.sharedData() == data_, "the skeleton must share this state's data");
    skeleton.setToSetupPose();
    if (entry_.animation) entry_.animation->apply(skeleton, animationTime());
    skeleton.updateWorldTransforms();
}

}  // namespace engine
