// Text layout for labels: lines, wrapping and alignment of decoded text in one font size, shaped by
// TextShaper (fallback fonts, right-to-left runs, HarfBuzz shaping).
//
// "\n" starts a new line. With a box width, a line also breaks at the last space that keeps it
// within the width (the spaces at a break belong to no line); a word wider than the box on its own is
// broken between characters, keeping at least one character per line. Other control characters
// are not drawn. Without a box width the area is as wide as the widest line; without a box height
// it is as tall as the lines. Lines are aligned within the area's width and the block of lines
// within its height, on whole pixels; the line height and baseline are the largest of the fonts the
// text uses. Coordinates run from the top-left corner, y down.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class FontFace;

enum class TextHAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Center, Bottom };

struct TextLayoutOptions {
    float fontSize = 12.0f;
    Size box;  // 0 in either direction: sized by the text
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Top;
};

struct PlacedGlyph {
    FontFace* face;
    unsigned glyph;  // a glyph index of `face`
    long x;          // origin, in 1/64 pixel from the left edge
    long y;          // origin, in 1/64 pixel below the top edge
};

struct TextLayout {
    Size size;  // the box where one is given, else the text's whole-pixel size
    float fontSize = 0.0f;
    int lineCount = 0;
    std::vector<PlacedGlyph> glyphs;
};

// An empty text has no lines, nor has any text at a size the face cannot take. `language` is the
// text's language tag (see setTextLanguage), which picks fallback fonts and shaping rules.
TextLayout layoutText(FontFace& face, const std::u32string& text, const TextLayoutOptions& options,
                      const std::string& language = "");

}  // namespace engine
