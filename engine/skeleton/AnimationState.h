// Plays one animation at a time on track 0 of a skeleton.
//
// Every apply() starts from the setup pose and lays the current animation over it at the track's
// time, so switching animations never leaves a bone where the previous one put it; there is no
// cross-fade. A looping animation wraps around; a non-looping one holds its last pose once it has
// ended. The complete listener runs each time a loop completes and once when a non-looping
// animation ends; it may set another animation from inside the call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

struct TrackEntry {
    int trackIndex = 0;
    const Animation* animation = nullptr;
    bool loop = false;
    double trackTime = 0.0;  // seconds since the animation was set
    int completions = 0;     // loops completed (1 once a non-looping animation has ended)
};

class AnimationState {
public:
    using CompleteListener = std::function<void(const TrackEntry&)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Starts `name` from its beginning on track 0 (the only track). Null, with a "SKEL:" line and
    // the track unchanged, when the skeleton has no such animation. The entry stays valid until
    // the next call.
    const TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    // Null when nothing has been set.
    const TrackEntry* current() const { return entry_.animation ? &entry_ : nullptr; }

    void setCompleteListener(CompleteListener listener) { listener_ = std::move(listener); }

    // Advances the track and reports completions.
    void update(float dt);
    // Poses `skeleton` (setup pose plus the current animation) and updates its world transforms.
    void apply(Skeleton& skeleton) const;
    // The time into the animation that apply() shows.
    float animationTime() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    TrackEntry entry_;
    unsigned generation_ = 0;  // changes with every setAnimation, so update() notices a switch
    CompleteListener listener_;
};

}  // namespace engine
