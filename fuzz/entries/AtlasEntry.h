// Text atlases (engine/skeleton Atlas): any text parses or is refused, and every region of an
// atlas that parses lies on one of its pages.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::string feedAtlas(const std::string& bytes) {
    FuzzEnvironment::instance();
    std::shared_ptr<engine::Atlas> atlas = engine::Atlas::parse(bytes, "/pages/", "fuzz.atlas");
    if (!atlas) return {};
    const int pages = static_cast<int>(atlas->pages().size());
    for (const engine::AtlasRegion& region : atlas->regions()) {
        if (region.page < 0 || region.page >= pages) return "region '" + region.name + "' names no page";
        if (atlas->findRegion(region.name) == nullptr) return "region '" + region.name + "' cannot be found";
    }
    return {};
}

}  // namespace qzfuzz
