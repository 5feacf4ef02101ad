// PNG loading (engine/render Image): any bytes decode into a well-formed image or into nothing,
// with premultiplication on and off; the size read from the header without decoding (what the
// texture cache makes a texture of) agrees with every image that decodes.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::string decodeOnce(const std::string& bytes, bool premultiply) {
    engine::Image::setPNGPremultipliedAlphaEnabled(premultiply);
    engine::Image* image = new engine::Image();
    std::string broken;
    if (image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        const std::size_t expected = static_cast<std::size_t>(image->width()) * image->height() * 4;
        if (image->width() <= 0 || image->height() <= 0 || image->dataLength() != expected) {
            broken = "decoded " + std::to_string(image->width()) + " x " + std::to_string(image->height()) +
                     " with " + std::to_string(image->dataLength()) + " bytes";
        } else if (image->hasPremultipliedAlpha() != premultiply) {
            broken = "the image does not say which alpha form it holds";
        } else {
            int width = 0, height = 0;
            if (!engine::readPngSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "fuzz",
                                     width, height) ||
                width != image->width() || height != image->height()) {
                broken = "the header's size (" + std::to_string(width) + " x " + std::to_string(height) +
                         ") disagrees with an image that decodes";
            }
        }
    } else if (!image->isEmpty()) {
        broken = "a failed load left pixels behind";
    }
    image->release();
    return broken;
}

inline std::string feedPng(const std::string& bytes) {
    FuzzEnvironment::instance();
    std::string broken = decodeOnce(bytes, true);
    if (broken.empty()) broken = decodeOnce(bytes, false);
    engine::Image::setPNGPremultipliedAlphaEnabled(true);
    return broken;
}

}  // namespace qzfuzz
