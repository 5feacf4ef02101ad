// RegionFinder: the colourable areas of a line drawing. Given how dark each pixel is, the lines are
// the pixels at least half dark; small gaps in them (up to about 2 px) are closed so a slightly open
// shape still holds its colour; every connected area (4-neighbours) of what is not line is a
// region, except the outside background (the area touching the border), which stays uncoloured,
// and specks too small to tap, which join the region (or the background) nearest to them. Each
// region then reaches a few pixels under its lines, so its fill meets the ink without a white seam.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct RegionMap {
    int width = 0, height = 0;
    int count = 0;                  // regions, numbered 0 ... count - 1 in reading order
    std::vector<int> owner;         // per pixel (rows top first): its region, or -1
    std::vector<std::uint8_t> ink;  // per pixel: 255 where a gap in the lines was closed, else 0
};

// A pixel at least this dark (0 white ... 255 black) is line.
constexpr std::uint8_t kLineDarkness = 128;
// Areas smaller than this many pixels are specks.
constexpr int kSpeckArea = 64;
// How far a region reaches under its lines, pixels.
constexpr int kReachUnderInk = 3;

// `darkness` holds width x height values, rows top first.
RegionMap findRegions(const std::vector<std::uint8_t>& darkness, int width, int height);

}  // namespace content
