// The pen and swatch colours (0xRRGGBB). They are content: the layouts author them as the colour of
// each pen's and swatch's "Image_color" child, and the game reads them back from there.
#pragma once

namespace content::layouts {

// Top to bottom in the pen column.
constexpr unsigned kPenColours[10] = {
    0xE8413B,  // red
    0xF57A1E,  // orange
    0xF9D423,  // yellow
    0x2E9E4F,  // green
    0x3BB5EA,  // sky blue
    0x2D5FD3,  // blue
    0x8A4FBF,  // purple
    0xF26FA8,  // pink
    0x8B5A2B,  // brown
    0x2B2B2B,  // black
};

// Swatches 1 ... 12, two to a row from the top. The colouring scene picks its random colours from
// swatches 2 ... 10 only, so those are the nine brightest; none is white, which would count as
// "not filled".
constexpr unsigned kSwatchColours[12] = {
    0x8B5A2B,  // brown
    0xE8413B,  // red
    0xF57A1E,  // orange
    0xF9D423,  // yellow
    0x9BD14B,  // light green
    0x2E9E4F,  // green
    0x3BB5EA,  // sky blue
    0x2D5FD3,  // blue
    0x8A4FBF,  // purple
    0xF26FA8,  // pink
    0xFFC8A0,  // peach
    0x9E9E9E,  // grey
};

}  // namespace content::layouts
