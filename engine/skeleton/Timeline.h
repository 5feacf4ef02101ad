// The key-framed timelines an animation is made of. Key times are in seconds and never decrease;
// each key's curve eases towards the next key. Bone values are offsets from the setup pose
// (rotation and translation are added, scale multiplies); rotation keys are stored unwrapped at
// load, so plain interpolation already takes the shorter way round.
#pragma once

#include <vector>

#include "engine/skeleton/Curve.h"

namespace engine {

class RegionAttachment;

// Index of the last key at or before `time`; -1 before the first key.
int keyAtOrBefore(const std::vector<float>& times, float time);

// Keys with `channels` float values each.
struct KeyFrames {
    int channels = 1;
    std::vector<float> times;
    std::vector<Curve> curves;  // curves[i] eases key i into key i + 1
    std::vector<float> values;  // times.size() * channels

    // Writes the value at `time` into out[0 .. channels); false (out untouched) before the first key.
    bool sample(float time, float* out) const;
};

struct BoneTimeline {
    enum class Property { kRotate, kTranslate, kScale };
    Property property = Property::kRotate;
    int bone = 0;
    KeyFrames keys;  // 1 channel (degrees) for rotate, 2 (x, y) for translate and scale
};

struct ColorTimeline {
    int slot = 0;
    KeyFrames keys;  // 4 channels: r, g, b, a
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<const RegionAttachment*> attachments;  // null: the slot shows nothing
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices, back to front; empty: the setup order
};

}  // namespace engine
