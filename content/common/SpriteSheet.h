// SpriteSheet: packs named cairo pictures into one page PNG and writes the XML property-list sheet
// (format 2) that the engine's SpriteFrameCache reads. Frames may be trimmed to their visible pixels
// (the plist then carries the untrimmed "sourceSize" and the trimmed box's centre offset, y up) and
// stored turned 90 degrees clockwise when that packs tighter ("rotated"). Packing is deterministic:
// the same pictures in the same order give the same bytes.
//
//   SpriteSheet sheet;                          // trimmed, rotation allowed, 2 px apart
//   sheet.add("hand_1.png", canvas.surface());  // any ARGB32 cairo image surface
//   sheet.write(pack, "anim/hand_anim.plist");  // writes anim/hand_anim.png and the plist
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace content {

class Pack;

struct SpriteSheetOptions {
    bool trim = true;           // cut fully transparent rows and columns off each frame
    bool allowRotation = true;  // store frames taller than wide turned 90 degrees clockwise
    int padding = 2;            // transparent pixels between frames and around the page (no bleeding)
    int maxPageSize = 4096;     // a sheet that does not fit throws
};

// Where one frame ended up; sizes and positions in pixels.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0;           // stored rectangle's top-left on the page
    int width = 0, height = 0;  // the trimmed picture's upright size
    bool rotated = false;       // stored as height x width texels, turned 90 degrees clockwise
    int trimX = 0, trimY = 0;   // the trimmed box's top-left inside the untrimmed picture
    int sourceWidth = 0, sourceHeight = 0;
    // Centre of the trimmed box relative to the untrimmed centre, y up (the plist "offset").
    double offsetX() const { return trimX + width / 2.0 - sourceWidth / 2.0; }
    double offsetY() const { return sourceHeight / 2.0 - trimY - height / 2.0; }
};

// The smallest box holding every pixel of `picture` (ARGB32) with some alpha. False when the
// picture is wholly transparent; the box is then its top-left pixel.
struct PixelBox {
    int x = 0, y = 0, width = 1, height = 1;
};
bool visibleBox(cairo_surface_t* picture, PixelBox& box);

class SpriteSheet {
public:
    explicit SpriteSheet(SpriteSheetOptions options = {});
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // Adds a picture (an ARGB32 image surface) under its frame name, e.g. "frame3_2.png". The sheet
    // keeps its own reference. A name added twice, or a picture that is not ARGB32, throws.
    void add(const std::string& frameName, cairo_surface_t* picture);

    // Packs the frames and writes the page and the sheet. `plistName` is pack-relative and ends in
    // ".plist"; the page is written next to it with ".png" instead and named in "textureFileName".
    // Returns the placement of every frame, in the order added.
    std::vector<SheetFrame> write(Pack& pack, const std::string& plistName) const;

private:
    struct Entry {
        std::string name;
        cairo_surface_t* surface;
    };
    SpriteSheetOptions options_;
    std::vector<Entry> entries_;
};

}  // namespace content
