// A region attachment: one textured quad of an atlas region, placed in its bone's space.
//
// The quad is the attachment's width x height centred on (x, y), turned by its rotation (degrees,
// counter-clockwise) and scaled; a region whose transparent border was stripped covers only its
// stored part of that rectangle. Corners and texture coordinates are worked out once at load.
#pragma once

#include <array>
#include <string>

#include "engine/base/Math.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonColor.h"

namespace engine {

struct RegionPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class RegionAttachment {
public:
    // Corner order of corners(), uvs() and worldVertices(): counter-clockwise from bottom-left.
    enum Corner { kBottomLeft, kBottomRight, kTopRight, kTopLeft };
    using Quad = std::array<Vec2, 4>;

    // `region` must outlive the attachment (the skeleton data keeps its atlas).
    RegionAttachment(std::string name, const AtlasRegion& region, const RegionPlacement& placement,
                     SkeletonColor color);

    const std::string& name() const { return name_; }
    const AtlasRegion& region() const { return *region_; }
    const RegionPlacement& placement() const { return placement_; }
    SkeletonColor color() const { return color_; }
    // In the bone's space.
    const Quad& corners() const { return corners_; }
    // Texture coordinates on the region's page (v = 0 at the page's top row).
    const Quad& uvs() const { return uvs_; }
    Quad worldVertices(const AffineTransform& boneToSkeleton) const;

private:
    std::string name_;
    const AtlasRegion* region_;
    RegionPlacement placement_;
    SkeletonColor color_;
    Quad corners_;
    Quad uvs_;
};

}  // namespace engine
