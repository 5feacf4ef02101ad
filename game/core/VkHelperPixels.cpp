// VkHelper: raw pixel copies between images and render textures. Each writes texture rows in place
// with Texture2D::updateWithData, one row at a time, so the drawing modes can move pixels between
// a picture's CPU copy and its texture without redrawing anything.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/VkHelper.h"
#include "engine/base/Assert.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

engine::Texture2D* textureOf(engine::RenderTexture* render) { return render->sprite()->texture(); }

// The texture's size in whole pixels, as its display sprite shows it.
int textureWidth(engine::RenderTexture* render) {
    return static_cast<int>(render->sprite()->contentSize().width);
}
int textureHeight(engine::RenderTexture* render) {
    return static_cast<int>(render->sprite()->contentSize().height);
}

}  // namespace

std::uint8_t* VkHelper::getMemPointer(engine::Image* image, int x, int y) {
    QZ_ASSERT(!image->isEmpty(), "getMemPointer needs an image with pixels");
    const int w = image->width();
    const int h = image->height();
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t row = static_cast<std::size_t>(h - 1 - y);
    return image->data() + (row * w + x) * kBytesPerPixel;
}

std::uint8_t VkHelper::isPixelOpacity(engine::Image* image, int x, int y) {
    return getMemPointer(image, x, y)[3];
}

void VkHelper::subImageToRender(engine::Image* image, int x, int y, engine::RenderTexture* render, int width,
                                int count) {
    QZ_ASSERT(x >= 0 && x + width <= image->width(), "subImageToRender: the block must lie inside the image");
    engine::Texture2D* texture = textureOf(render);
    for (int i = 0; i < count; ++i) texture->updateWithData(getMemPointer(image, x, y + i), 0, i, width, 1);
}

void VkHelper::imageToSubRender(engine::Image* image, int width, int count, engine::RenderTexture* render,
                                int x, int y) {
    QZ_ASSERT(width <= image->width(), "imageToSubRender: the block must lie inside the image");
    engine::Texture2D* texture = textureOf(render);
    for (int i = 0; i < count; ++i) texture->updateWithData(getMemPointer(image, 0, i), x, y + i, width, 1);
}

void VkHelper::leftWhiteTex(engine::RenderTexture* render, engine::Image* image) {
    const int w = textureWidth(render);
    const int h = textureHeight(render);
    engine::Image* source = image ? image : render->newImage(true);
    QZ_ASSERT(source->width() >= w, "leftWhiteTex: the image is narrower than the texture");

    // Image row i into texture row i, filtered on the way: one read and one write per pixel.
    std::uint32_t* texels = textureOf(render)->texels();
    for (int i = 0; i < h; ++i) {
        const std::uint8_t* from = getMemPointer(source, 0, i);
        std::uint32_t* to = texels + static_cast<std::size_t>(i) * w;
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, from + static_cast<std::size_t>(x) * kBytesPerPixel, sizeof pixel);
            // Branch-free so the compiler vectorises it: guides mix white and ink unpredictably.
            to[x] = pixel == kOpaqueWhite ? pixel : 0u;
        }
    }
    if (!image) source->release();
}

void VkHelper::clearTexture(engine::RenderTexture* render) {
    const int w = textureWidth(render);
    const int h = textureHeight(render);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(w) * h * kBytesPerPixel, 0);
    textureOf(render)->updateWithData(zeros.data(), 0, 0, w, h);
}
