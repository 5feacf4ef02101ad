// Posing: setup pose, world transforms down the bone hierarchy, attachment bounds.
#include "engine/skeleton/Skeleton.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

// Keeps one pose over shared, constant skeleton data: bones and slots are parallel to the data's
// lists, so an index found there is valid here too. The constructor links each entry to its data,
// which setToSetupPose() then reads to reset the local pose. Changes to local values reach the
// world transforms only through updateWorldTransforms(), and bounds() uses those transforms as
// they stand, so it must run after a pose change.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    QZ_ASSERT(data_ != nullptr, "a skeleton needs its data");
    bones_.resize(data_->bones.size());
    // The raw pointer stays valid because data_ shares ownership of the data for this object's
    // lifetime.
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransforms();
}

void Skeleton::setToSetupPose() {
    for (Bone& bone : bones_) {
        const BoneData& setup = *bone.data;
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachment;
    }
    // Slots are drawn in data order by default: three slots give 0, 1, 2.
    drawOrder_.resize(slots_.size());
    for (std::size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

void Skeleton::updateWorldTransforms() {
    // Parents precede their children in the data, so one pass in order is enough.
    for (Bone& bone : bones_) {
        AffineTransform local = AffineTransform::translation(bone.x, bone.y) *
                                AffineTransform::rotation(degreesToRadians(bone.rotation)) *
                                AffineTransform::scaling(bone.scaleX, bone.scaleY);
        int parent = bone.data->parent;
        // A negative parent marks a root. Otherwise the parent's world is already this pass's
        // value; a child listed first would pick up the old one. With a parent at (10, 0) turned
        // 90 degrees, a child at x = 5 lands at (10, 5).
        bone.world = parent < 0 ? local : bones_[static_cast<std::size_t>(parent)].world * local;
    }
}

const Bone* Skeleton::findBone(const std::string& name) const {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

const Slot* Skeleton::findSlot(const std::string& name) const {
    int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

Rect Skeleton::bounds() const {
    // The first corner replaces the zeros instead of being compared with them. Otherwise a quad
    // spanning x 10 to 20 would be stretched to the origin and report width 20, not 10.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Slot& slot : slots_) {
        if (!slot.attachment) continue;
        const Bone& bone = bones_[static_cast<std::size_t>(slot.data->bone)];
        for (Vec2 p : slot.attachment->worldVertices(bone.world)) {
            x0 = any ? std::min(x0, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            x1 = any ? std::max(x1, p.x) : p.x;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
