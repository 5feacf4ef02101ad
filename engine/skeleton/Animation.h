// A named animation: its timelines and its duration (the time of its last key).
#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

class Skeleton;

struct Animation {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    DrawOrderTimeline drawOrder;

    // Poses `skeleton` at `time` (seconds from the animation's start, not wrapped) on top of the
    // pose it holds, which callers reset to the setup pose first. World transforms are not updated.
    void apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
