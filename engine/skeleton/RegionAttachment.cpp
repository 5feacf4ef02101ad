// Region attachment geometry: the quad's corners in bone space and its texture coordinates.
#include "engine/skeleton/RegionAttachment.h"

namespace engine {

RegionAttachment::RegionAttachment(std::string name, const AtlasRegion& region,
                                   const RegionPlacement& placement, SkeletonColor color)
    : name_(std::move(name)), region_(&region), placement_(placement), color_(color) {
    // The attachment's size is the region's original size: map the stored pixels into it.
    float sx = placement.width / static_cast<float>(region.originalWidth);
    float sy = placement.height / static_cast<float>(region.originalHeight);
    float left = -placement.width * 0.5f + static_cast<float>(region.offsetX) * sx;
    float bottom = -placement.height * 0.5f + static_cast<float>(region.offsetY) * sy;
    float right = left + static_cast<float>(region.width) * sx;
    float top = bottom + static_cast<float>(region.height) * sy;

    AffineTransform local = AffineTransform::translation(placement.x, placement.y) *
                            AffineTransform::rotation(degreesToRadians(placement.rotation)) *
                            AffineTransform::scaling(placement.scaleX, placement.scaleY);
    corners_[kBottomLeft] = local.apply(Vec2{left, bottom});
    corners_[kBottomRight] = local.apply(Vec2{right, bottom});
    corners_[kTopRight] = local.apply(Vec2{right, top});
    corners_[kTopLeft] = local.apply(Vec2{left, top});

    Vec2 pageTopLeft{region.u, region.v};
    Vec2 pageTopRight{region.u2, region.v};
    Vec2 pageBottomRight{region.u2, region.v2};
    Vec2 pageBottomLeft{region.u, region.v2};
    if (region.rotated) {
        // Stored turned clockwise: the image's top edge runs down the right side of its rectangle.
        uvs_ = {pageTopLeft, pageBottomLeft, pageBottomRight, pageTopRight};
    } else {
        uvs_ = {pageBottomLeft, pageBottomRight, pageTopRight, pageTopLeft};
    }
}

RegionAttachment::Quad RegionAttachment::worldVertices(const AffineTransform& boneToSkeleton) const {
    Quad out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = boneToSkeleton.apply(corners_[i]);
    return out;
}

}  // namespace engine
