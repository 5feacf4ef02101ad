// LineDrawing: a black-on-white line drawing read from a PNG or an SVG file (SVG through librsvg),
// cropped to its lines and fitted, proportions kept, onto the colouring canvas (kPictureWidth x
// kPictureHeight) with a white margin, as the darkness of each pixel (0 white ... 255 black;
// transparency counts as white paper). Bad input gives a message a grown-up can act on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct LineDrawing {
    bool ok = false;
    std::string error;                   // when not ok: what is wrong with the file
    std::vector<std::uint8_t> darkness;  // kPictureWidth x kPictureHeight, rows top first
};

// The largest picture accepted, per side and in all; a bigger one is refused unread.
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 40LL * 1000 * 1000;
constexpr int kMinImageSide = 16;

LineDrawing readLineDrawing(const std::string& path);

}  // namespace content
