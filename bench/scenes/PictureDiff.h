// PictureDiff: how closely two pictures of the same size agree, channel by channel, so that a side
// that drew nothing (or something else) shows at once. Pixels are RGBA words, R in the low byte.
#pragma once

#include <cstdint>
#include <string>

namespace scenebench {

struct PictureDiff {
    double meanColour = 0;  // mean |difference| of R, G and B, in levels
    int maxColour = 0;
    double meanAlpha = 0;
    int maxAlpha = 0;
    double withinThree = 0;  // share of pixels whose colour channels all agree within 3 levels
    // Pixels that differ from opaque black (the cleared screen) on each side.
    long paintedA = 0;
    long paintedB = 0;

    std::string text() const;
};

// `a` and `b` are width x height; each keeps its rows bottom first or top first as said.
PictureDiff comparePictures(const std::uint32_t* a, bool aBottomFirst, const std::uint32_t* b,
                            bool bBottomFirst, int width, int height);

}  // namespace scenebench
