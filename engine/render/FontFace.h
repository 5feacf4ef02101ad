// FontFace: one face of a font file opened with FreeType, shared by every label that uses the file.
//
// Sizes are in points, and a point is one design pixel (the face is set at 72 dpi). A face holds one
// current size; callers select theirs before shaping or drawing, which is cheap when it is already set.
// Its HarfBuzz font follows the size. Engine thread only, like all of FreeType's use.
#pragma once

#include <cstdint>
#include <string>

struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

class FontFace {
public:
    // The face `index` of the file, opened on first use and kept for the life of the process.
    // nullptr, with a "FONT:" line, when FreeType cannot read it (failures are not cached).
    static FontFace* open(const std::string& path, int index = 0);

    const std::string& path() const { return path_; }
    const std::string& familyName() const { return family_; }
    int faceIndex() const;  // within its file (a collection holds several)

    // false (with a "FONT:" line) when the face cannot be set to this size.
    bool setSize(float points);
    float size() const { return size_; }

    // Metrics of the current size in whole pixels: baseline below the top of a line, line spacing.
    int ascender() const { return ascender_; }
    int lineHeight() const { return lineHeight_; }

    bool hasGlyph(char32_t character) const;
    // The HarfBuzz font of this face at the current size (positions in 1/64 pixel).
    hb_font_t* shapingFont() const { return shaping_; }

    // Draws glyph `glyph` (an index of this face) anti-aliased into a width × height buffer (rows top
    // first), its origin x64 / 64 pixels from the left edge and y64 / 64 pixels below the top edge, so
    // shaped glyphs keep their fractional positions. Overlapping ink keeps the larger coverage;
    // whatever falls outside the buffer is dropped.
    void drawGlyph(unsigned glyph, long x64, long y64, std::uint8_t* coverage, int width, int height) const;

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

private:
    FontFace(FT_FaceRec_* face, std::string path);

    FT_FaceRec_* face_;
    std::string path_;
    std::string family_;
    float size_ = 0.0f;
    int ascender_ = 0;
    int lineHeight_ = 0;
    hb_font_t* shaping_ = nullptr;
};

}  // namespace engine
