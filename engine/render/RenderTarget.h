// RenderTarget: what a backend draws into. Colour is a premultiplied RGBA8 texture whose memory
// row 0 is the bottom row (y up), so the same texels can be drawn elsewhere as a texture; an
// optional 8-bit stencil plane, one byte per pixel in the same layout, serves clipping.
//
// Outside a clipping node's drawing every stencil byte is zero; backends keep it that way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/ZeroedAllocator.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class RenderTarget {
public:
    // The size must lie within 1 … kMaxTextureSize (checked).
    RenderTarget(int width, int height, bool withStencil);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Texture2D* colorTexture() const { return color_.get(); }
    std::uint32_t* pixels() { return color_->texels(); }
    // The pixels, telling the colour texture that only those in `changed` will change.
    std::uint32_t* pixelsForWriting(PixelRect changed) { return color_->texelsForWriting(changed); }
    const std::uint32_t* pixels() const { return color_->texels(); }
    // (x, y) with y counted from the bottom.
    Color4B pixelAt(int x, int y) const { return color_->texelAt(x, y); }

    bool hasStencil() const { return !stencil_.empty(); }
    std::uint8_t* stencil() { return stencil_.empty() ? nullptr : stencil_.data(); }
    const std::uint8_t* stencil() const { return stencil_.empty() ? nullptr : stencil_.data(); }

    // Fills every pixel (colour only) with the value as given; or only those inside `rect`.
    void clear(Color4B color);
    void clear(Color4B color, PixelRect rect);

    // A new image of the pixels (premultiplied; the caller releases it). Flipped: rows top first,
    // as images are; not flipped: the target's own order, bottom row first.
    Image* newImage(bool flipped = true) const;

private:
    int width_;
    int height_;
    RefPtr<Texture2D> color_;
    StencilBuffer stencil_;
};

}  // namespace engine
