// Texture2D: texel storage, uploads and sub-rectangle updates.
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel words assume R in the low byte");

namespace engine {

bool Texture2D::init(int width, int height, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("TEXTURE: cannot create a texture of %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    texels_.assign(static_cast<std::size_t>(width) * height, 0u);
    return true;
}

Texture2D* Texture2D::create(int width, int height, bool premultipliedAlpha) {
    return createAutoreleased<Texture2D>(width, height, premultipliedAlpha);
}

Texture2D* Texture2D::createWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        logWarning("TEXTURE: cannot create a texture from an empty image");
        return nullptr;
    }
    return createWithData(image->data(), image->width(), image->height(), image->hasPremultipliedAlpha());
}

Texture2D* Texture2D::createWithData(const std::uint8_t* rgba, int width, int height,
                                     bool premultipliedAlpha) {
    Texture2D* texture = create(width, height, premultipliedAlpha);
    if (texture) texture->updateWithData(rgba, 0, 0, width, height);
    return texture;
}

void Texture2D::updateWithData(const void* rgba, int x, int y, int width, int height) {
    QZ_ASSERT(rgba != nullptr, "updateWithData needs data");
    QZ_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= width_ && y + height <= height_,
              "updateWithData: the block must lie inside the texture");
    const auto* source = static_cast<const std::uint8_t*>(rgba);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::memcpy(texels_.data() + static_cast<std::size_t>(y + r) * width_ + x, source + r * rowBytes,
                    rowBytes);
    }
}

Color4B Texture2D::texelAt(int x, int row) const {
    QZ_ASSERT(x >= 0 && row >= 0 && x < width_ && row < height_, "Texture2D::texelAt outside the texture");
    std::uint32_t t = texels_[static_cast<std::size_t>(row) * width_ + x];
    return {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8),
            static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 24)};
}

}  // namespace engine
