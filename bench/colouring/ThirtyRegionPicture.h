// The colouring benchmark's picture: colouring picture 10, made of 30 regions, written as the
// files the colouring scene reads ("gaming/frame10.json", "gaming/frame10_list.plist" with its
// page, "gaming/frame10.png"). No pack picture has that many regions.
//
// The regions are white discs of radius 74 in their 150 x 150 frames, on a 6 x 5 grid 110 points
// apart across and 120 down, so every disc's square overlaps its neighbours' and the corners of a
// square are transparent over the discs below: a tap walks through boxes and transparent pixels
// before it finds its region, as on the real pictures. Region 1 is the top-left disc (the bottom
// of the stack), region 30 the bottom-right one (the top).
//
// The same picture as one bitmap (white regions, dark ink on every edge that shows) is what a
// flood-filling colouring game would work on; the benchmark fills it as the peer of a tap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace colouringbench {

constexpr int kPicture = 10;
constexpr int kRegions = 30;
constexpr int kCanvasWidth = 720;
constexpr int kCanvasHeight = 680;

class ThirtyRegionPicture {
public:
    ThirtyRegionPicture();

    // Writes the three files under folder + "gaming/"; false when one cannot be written.
    bool write(const std::string& folder) const;

    // Centre of region k (1-based) relative to the outline's centre, y up.
    engine::Vec2 centre(int k) const;
    // The region shown at a point given relative to the outline's centre (0: none).
    int regionAt(engine::Vec2 point) const;

    // The bitmap of the whole picture, rows top first: opaque white inside the regions, the ink
    // colour on their visible edges, transparent elsewhere.
    const std::vector<std::uint32_t>& bitmap() const { return bitmap_; }
    // The bitmap pixel (column, row) under a point given relative to the outline's centre.
    static int column(engine::Vec2 point) { return static_cast<int>(point.x + kCanvasWidth / 2); }
    static int row(engine::Vec2 point) { return static_cast<int>(kCanvasHeight / 2 - point.y); }

    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr std::uint32_t kInk = 0xFF2B2B2Bu;

private:
    std::vector<std::uint32_t> bitmap_;
};

}  // namespace colouringbench
