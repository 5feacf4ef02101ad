// The glyph rasteriser behind labels: draws a laid-out text into a texture.
//
// The texture holds white ink whose alpha is the glyph coverage, premultiplied, so a label tints it
// with its text colour at draw time without drawing the glyphs again. Texel (x, memory row r) is the
// pixel x to the right of and r below the layout's top-left corner. Its size is the layout's,
// rounded up to whole pixels (and limited to kMaxTextureSize, with a "FONT:" line).
#pragma once

#include "engine/render/FontLayout.h"

namespace engine {

class FontFace;
class Texture2D;

// Autoreleased; nullptr when the layout has no glyphs or no area.
Texture2D* renderTextTexture(FontFace& face, const TextLayout& layout);

}  // namespace engine
