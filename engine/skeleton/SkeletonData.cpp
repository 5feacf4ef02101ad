// Name look-ups in parsed skeleton data.
#include "engine/skeleton/SkeletonData.h"

namespace engine {
namespace {

// Finds bones, slots and animations by a linear scan over their names, and attachments by an
// ordered map look-up. If a name were repeated, a scan would yield the first match.
template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    int index = indexByName(animations, name);
    // The pointer aims into the vector, so it holds only until animations grows or is reassigned.
    return index < 0 ? nullptr : &animations[static_cast<std::size_t>(index)];
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    auto found = skin.find({slot, name});
    return found == skin.end() ? nullptr : &found->second;
}

}  // namespace engine
