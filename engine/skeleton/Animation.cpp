// Applying an animation's timelines to a posed skeleton.
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

// Samples each timeline at the given time and writes the results into the skeleton's bones, slots
// and draw order. Bone keys are relative to the setup pose, while colours, attachments and draw
// order replace what the skeleton holds. Where a timeline has no value for the time, the skeleton
// keeps its state, so the caller's reset decides what shows there.
void Animation::apply(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bones = skeleton.bones();
    for (const BoneTimeline& timeline : boneTimelines) {
        float value[2];
        if (!timeline.keys.sample(time, value)) continue;
        Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
        const BoneData& setup = *bone.data;
        switch (timeline.property) {
            case BoneTimeline::Property::kRotate:
                // Starting from setup rather than the current rotation keeps repeated calls from
                // adding up: setup 30 with key 15 gives 45 every time.
                bone.rotation = setup.rotation + value[0];
                break;
            case BoneTimeline::Property::kTranslate:
                bone.x = setup.x + value[0];
                bone.y = setup.y + value[1];
                break;
            case BoneTimeline::Property::kScale:
                bone.scaleX = setup.scaleX * value[0];
                bone.scaleY = setup.scaleY * value[1];
                break;
        }
    }

    std::vector<Slot>& slots = skeleton.slots();
    for (const ColorTimeline& timeline : colorTimelines) {
        float rgba[4];
        if (!timeline.keys.sample(time, rgba)) continue;
        slots[static_cast<std::size_t>(timeline.slot)].color = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    for (const AttachmentTimeline& timeline : attachmentTimelines) {
        int key = keyAtOrBefore(timeline.times, time);
        if (key < 0) continue;
        // A null attachment is stored too; that is how a key empties the slot.
        slots[static_cast<std::size_t>(timeline.slot)].attachment =
            timeline.attachments[static_cast<std::size_t>(key)];
    }

    int key = keyAtOrBefore(drawOrder.times, time);
    if (key >= 0) {
        const std::vector<int>& order = drawOrder.orders[static_cast<std::size_t>(key)];
        // An empty order marks a key without offsets and leaves the order as the reset left it.
        if (!order.empty()) skeleton.drawOrder() = order;
    }
}

}  // namespace engine
