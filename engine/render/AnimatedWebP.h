// AnimatedWebP: writes frames of one size as an animated WebP file (libwebp's animation encoder),
// lossy at a quality that keeps children's drawings crisp and the file small.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Image;

class AnimatedWebP {
public:
    AnimatedWebP(int width, int height);
    ~AnimatedWebP();
    AnimatedWebP(const AnimatedWebP&) = delete;
    AnimatedWebP& operator=(const AnimatedWebP&) = delete;

    // Adds a frame (the image's size must be the animation's) shown from `atMs` on. Frames come in
    // time order. False when the encoder refuses it.
    bool addFrame(const Image& frame, int atMs);
    // Ends the animation at `endMs` and writes the file atomically; false (with a "WEBP:" line) on
    // failure, leaving any earlier file as it was.
    bool writeTo(const std::string& path, int endMs);

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
    bool failed_ = false;
};

}  // namespace engine
