/*
 * Walks two pictures in step and gathers sums, maxima and counts in one pass; the sums become
 * means and shares only after the loop. Colour and alpha differences are kept apart, and text()
 * puts the result on one line.
 */
#include "PictureDiff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace scenebench {

namespace {

constexpr std::uint32_t kClearedScreen = 0xff000000u;

int channel(std::uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xffu); }

}  // namespace

PictureDiff comparePictures(const std::uint32_t* a, bool aBottomFirst, const std::uint32_t* b,
                            bool bBottomFirst, int width, int height) {
    PictureDiff d;
    double colourSum = 0, alphaSum = 0;
    long within = 0;
    for (int y = 0; y < height; ++y) {
        // y counts rows in one common order; a bottom-first picture is read from its far end, so
        // at height 750 row 0 is index 749.
        const std::uint32_t* rowA = a + static_cast<std::size_t>(aBottomFirst ? height - 1 - y : y) * width;
        const std::uint32_t* rowB = b + static_cast<std::size_t>(bBottomFirst ? height - 1 - y : y) * width;
        for (int x = 0; x < width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(channel(rowA[x], c) - channel(rowB[x], c));
                colourSum += diff;
                worst = std::max(worst, diff);
            }
            const int alpha = std::abs(channel(rowA[x], 3) - channel(rowB[x], 3));
            alphaSum += alpha;
            d.maxAlpha = std::max(d.maxAlpha, alpha);
            d.maxColour = std::max(d.maxColour, worst);
            // The worst channel decides: differences of 1, 0 and 4 miss the share, though their
            // mean is below 2.
            within += worst <= 3;
            d.paintedA += rowA[x] != kClearedScreen;
            d.paintedB += rowB[x] != kClearedScreen;
        }
    }
    // Needs at least one pixel, as the means divide by this; colour has three samples per pixel.
    const double pixels = static_cast<double>(width) * height;
    d.meanColour = colourSum / (3 * pixels);
    d.meanAlpha = alphaSum / pixels;
    d.withinThree = within / pixels;
    return d;
}

std::string PictureDiff::text() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "colour mean %.3f max %d levels, %.3f%% of pixels within 3; alpha mean %.3f max %d; "
                  "painted pixels %ld / %ld",
                  meanColour, maxColour, 100.0 * withinThree, meanAlpha, maxAlpha, paintedA, paintedB);
    return line;
}

}  // namespace scenebench
