// The parsed, read-only side of a skeleton: bones, slots, the default skin's region attachments
// and the animations. Shared by every posed instance (Skeleton) made from the same files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonColor.h"

namespace engine {

// Setup pose of a bone, relative to its parent: translate(x, y) · rotate(rotation, degrees
// counter-clockwise) · scale(scaleX, scaleY). A parent always comes before its children.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    SkeletonColor color;
    const RegionAttachment* attachment = nullptr;  // shown in the setup pose; may be null
};

struct SkeletonData {
    std::shared_ptr<const Atlas> atlas;  // owns the regions the attachments point at
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in setup draw order, back to front
    // The default skin, by (slot index, attachment name). Map nodes keep attachment pointers valid.
    std::map<std::pair<int, std::string>, RegionAttachment> skin;
    std::vector<Animation> animations;

    // Indices are -1 and pointers null when the name is unknown.
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;
};

}  // namespace engine
