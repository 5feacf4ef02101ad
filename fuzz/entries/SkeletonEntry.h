// Skeletons (engine/skeleton, docs/skeleton-format.md): the atlas text, a NUL byte, then the
// skeleton JSON read against that atlas. Whatever reads is posed with every animation at its
// start, middle, end and past it.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::string feedSkeleton(const std::string& bytes) {
    FuzzEnvironment::instance();
    const std::size_t split = bytes.find('\0');
    if (split == std::string::npos) return {};
    std::shared_ptr<const engine::Atlas> atlas =
        engine::Atlas::parse(bytes.substr(0, split), "/pages/", "fuzz.atlas");
    if (!atlas) return {};
    auto data = engine::readSkeletonJson(bytes.substr(split + 1), atlas, 1.0f, "fuzz.json");
    if (!data) return {};
    engine::Skeleton skeleton(data);
    for (const engine::Animation& animation : data->animations) {
        for (float time : {0.0f, animation.duration * 0.5f, animation.duration, animation.duration + 1.0f}) {
            skeleton.setToSetupPose();
            animation.apply(skeleton, time);
            skeleton.updateWorldTransforms();
            skeleton.bounds();
        }
    }
    return {};
}

}  // namespace qzfuzz
