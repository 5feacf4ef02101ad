// A posed instance of a skeleton: each bone's local pose and world transform, each slot's colour
// and current attachment, and the draw order. Many instances share one SkeletonData.
//
// "World" here is the skeleton's own space (origin at the skeleton's root, y up); the node that
// shows the skeleton maps that space into the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    AffineTransform world;  // bone space to skeleton space, from updateWorldTransforms()
};

struct Slot {
    const SlotData* data = nullptr;
    SkeletonColor color;
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
public:
    // Starts in the setup pose with world transforms up to date.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Bones, slots and draw order back to the setup pose (world transforms are left as they are).
    void setToSetupPose();
    // world = parent's world · translate(x, y) · rotate(rotation) · scale(scaleX, scaleY).
    void updateWorldTransforms();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // Null when the name is unknown.
    const Bone* findBone(const std::string& name) const;
    const Slot* findSlot(const std::string& name) const;

    // Axis-aligned bounds of every shown attachment in skeleton space; empty at the origin when
    // nothing is shown.
    Rect bounds() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

}  // namespace engine
