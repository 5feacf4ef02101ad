// RenderTarget: colour texture plus optional stencil plane.
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/render/Image.h"
#include "engine/render/PixelSpans.h"

namespace engine {

// Allocates the colour texture and the optional stencil plane, fills areas of the colour and
// copies the pixels out as an image. Both clears share one path, which cuts the rectangle to the
// target and reports just that part as changing. Clearing leaves the stencil bytes alone.
RenderTarget::RenderTarget(int width, int height, bool withStencil) : width_(width), height_(height) {
    QZ_ASSERT(width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize,
              "RenderTarget size out of range");
    Texture2D* texture = new Texture2D();
    texture->init(width, height, true);
    color_ = texture;
    // Drops the reference that came with new, leaving color_ to hold the texture.
    texture->release();
    if (withStencil) stencil_ = StencilBuffer(static_cast<std::size_t>(width) * height);
}

void RenderTarget::clear(Color4B color) { clear(color, {0, 0, width_, height_}); }

void RenderTarget::clear(Color4B color, PixelRect rect) {
    rect = rect.intersectedWith({0, 0, width_, height_});
    // Returning here keeps an empty area from being reported to the texture as a change.
    if (rect.empty()) return;
    const std::uint32_t word =
        static_cast<std::uint32_t>(color.r) | static_cast<std::uint32_t>(color.g) << 8 |
        static_cast<std::uint32_t>(color.b) << 16 | static_cast<std::uint32_t>(color.a) << 24;
    std::uint32_t* texels = pixelsForWriting(rect);
    for (int y = rect.y0; y < rect.y1; ++y) {
        detail::fillSpan(texels + static_cast<std::size_t>(y) * width_ + rect.x0, rect.x1 - rect.x0, word);
    }
}

Image* RenderTarget::newImage(bool flipped) const {
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width_) * 4;
    const auto* texels = reinterpret_cast<const std::uint8_t*>(pixels());
    Image* image = new Image();
    // Flipping starts at the last row in memory and steps backwards: for 4 x 3 pixels rowBytes is
    // 16, so rows are read from bytes 32, 16 and 0.
    if (flipped) {
        image->initWithRows(texels + rowBytes * (height_ - 1), -rowBytes, width_, height_, true);
    } else {
        image->initWithRows(texels, rowBytes, width_, height_, true);
    }
    return image;
}

}  // namespace engine
