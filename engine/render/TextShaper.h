// TextShaper: turns a stretch of text into positioned glyphs, in the order they are seen.
//
// Each character is drawn by the label's font or, when that font lacks it, by a fallback font
// (FontLookup.h); spaces, punctuation and combining marks stay with the font of the character before
// them when it has them, so a word is never split between fonts. FriBidi resolves each paragraph's
// embedding levels (its direction taken from its first strong character), so Arabic or Hebrew runs
// read from right to left, with numbers and Latin words inside them still left to right. The text is
// then cut into runs of one font, script and level, each shaped by HarfBuzz (joining forms,
// Devanagari conjuncts and vowel signs, mark placement, kerning, ligatures), and the runs of a line
// are put in visual order.
//
// Lines are shaped on their own (shape(begin, end)), so a line break never leaves a joined form or
// a reordered vowel sign behind. Positions are in 1/64 pixel from the line's left end, y up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontFace;

struct ShapedGlyph {
    FontFace* face;
    unsigned glyph;  // a glyph index of `face`
    long x;          // pen position plus HarfBuzz's offset
    long y;          // offset above the baseline
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // left to right as seen
    long width = 0;                   // sum of the advances
};

class TextShaper {
public:
    // `text` holds no control characters other than "\n", which ends a paragraph. The faces are set
    // to `size`; `language` is a tag such as "ar" or "ja" ("" when unknown).
    TextShaper(FontFace& primary, float size, const std::u32string& text, const std::string& language);

    // The glyphs of text[begin, end), which lies inside one paragraph.
    ShapedLine shape(std::size_t begin, std::size_t end) const;
    long width(std::size_t begin, std::size_t end) const { return shape(begin, end).width; }

    // Every face the text uses (the primary first), for the line metrics.
    const std::vector<FontFace*>& faces() const { return faces_; }

private:
    struct Run {
        std::size_t begin, end;
    };
    // Runs of one face, script and level within [begin, end), in logical order.
    std::vector<Run> itemise(std::size_t begin, std::size_t end) const;
    void shapeRun(const Run& run, long& pen, ShapedLine& line) const;

    const std::u32string& text_;
    std::string language_;
    float size_;
    std::vector<FontFace*> charFace_;
    std::vector<std::uint32_t> charScript_;  // hb_script_t, with common characters resolved
    std::vector<std::int8_t> charLevel_;     // bidi embedding level
    std::vector<FontFace*> faces_;
};

}  // namespace engine
