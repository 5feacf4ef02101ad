// Reads a skeleton in the JSON skeleton format (the subset in docs/skeleton-format.md) against
// its atlas. `scale` multiplies every length: bone positions and lengths, attachment positions and
// sizes, translate keys. Null, with a "SKEL:" line, for malformed or inconsistent input.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

std::shared_ptr<const SkeletonData> readSkeletonJson(const std::string& json,
                                                     std::shared_ptr<const Atlas> atlas, float scale,
                                                     const std::string& sourceName);
// Reads the file at exactly `path`.
std::shared_ptr<const SkeletonData> readSkeletonFile(const std::string& path,
                                                     std::shared_ptr<const Atlas> atlas, float scale);

}  // namespace engine
