// FontFace: opening a face (kept in the engine's font caches), metrics and glyph drawing.
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/FontCaches.h"

namespace engine {
namespace {

// Rounds 26.6 fixed point up to whole pixels: 64 gives 1, 65 gives 2.
long ceilPixels(FT_Pos value) { return (value + 63) >> 6; }

}  // namespace

// Unhinted outlines, as HarfBuzz measures them, so drawn glyphs sit exactly where shaping put them.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING;

// Takes over the caller's reference to `face`. The HarfBuzz font holds a second one, so the
// destructor has to release both.
FontFace::FontFace(FT_FaceRec_* face, std::string path) : face_(face), path_(std::move(path)) {
    if (face->family_name) family_ = face->family_name;
    shaping_ = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(shaping_, kLoadFlags);
}

FontFace::~FontFace() {
    hb_font_destroy(shaping_);
    FT_Done_Face(face_);
}

FontFace* FontFace::open(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    FontCaches& caches = FontCaches::instance();
    auto found = caches.faces.find(key);
    if (found != caches.faces.end()) return found->second.get();
    FT_Library lib = caches.library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), index, &face) != 0) {
        logWarning("FONT: cannot read the font file %s", path.c_str());
        return nullptr;
    }
    // Only outlines are drawn, so bitmap-only faces are refused. No FontFace owns the handle yet,
    // so it is released here.
    if (!FT_IS_SCALABLE(face)) {
        logWarning("FONT: %s has no outlines", path.c_str());
        FT_Done_Face(face);
        return nullptr;
    }
    FontFace* created = new FontFace(face, path);
    caches.faces.emplace(key, std::unique_ptr<FontFace>(created));
    return created;
}

bool FontFace::setSize(float points) {
    if (points == size_) return true;
    const long size26 = std::lround(static_cast<double>(points) * 64.0);
    // Written as a negation so that NaN fails too. Sizes are in 1/64 point: 12.5 becomes 800, and
    // the limit is 4096 points.
    if (!(points > 0.0f) || size26 <= 0 || size26 > (4096L << 6) ||
        FT_Set_Char_Size(face_, 0, size26, 72, 72) != 0) {
        logWarning("FONT: cannot set %s to size %g", path_.c_str(), static_cast<double>(points));
        // Forgets the previous size, so asking for it again sets the face anew instead of
        // returning early.
        size_ = 0.0f;
        return false;
    }
    size_ = points;
    const FT_Size_Metrics& metrics = face_->size->metrics;
    ascender_ = static_cast<int>(ceilPixels(metrics.ascender));
    // FreeType's descender is normally negative, so the difference is the full extent; a smaller
    // line spacing from the font is raised to it.
    lineHeight_ = static_cast<int>(
        std::max(ceilPixels(metrics.height), ceilPixels(metrics.ascender - metrics.descender)));
    // HarfBuzz keeps its own scale, and without this call shaping would go on measuring at the old
    // size.
    hb_ft_font_changed(shaping_);
    return true;
}

// The upper 16 bits can hold a variable font's named instance; only the position within the file
// is returned.
int FontFace::faceIndex() const { return static_cast<int>(face_->face_index & 0xFFFF); }

bool FontFace::hasGlyph(char32_t character) const { return FT_Get_Char_Index(face_, character) != 0; }

void FontFace::drawGlyph(unsigned glyph, long x64, long y64, std::uint8_t* coverage, int width,
                         int height) const {
    if (FT_Load_Glyph(face_, glyph, kLoadFlags | FT_LOAD_NO_BITMAP) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    // The whole pixels go into the placement, the fraction into the outline (y up in FreeType).
    const int x = static_cast<int>(x64 >> 6), baselineY = static_cast<int>(y64 >> 6);
    // With y64 = 100 the baseline is row 1 and the outline moves down 36/64. Negative positions
    // work too: -10 splits into -1 and 54.
    FT_Outline_Translate(&slot->outline, x64 & 63, -(y64 & 63));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (!gray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    const int left = x + slot->bitmap_left;
    const int top = baselineY - slot->bitmap_top;
    const int rows = static_cast<int>(bitmap.rows), columns = static_cast<int>(bitmap.width);
    // Scales the bitmap's gray levels to 0 … 255; the usual 256 levels pass unchanged.
    const int maxGray = gray && bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    // Starts at the first row inside the buffer: with top = -3, rows 0 to 2 are skipped. Columns
    // are clipped the same way.
    for (int r = std::max(0, -top); r < rows && top + r < height; ++r) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        std::uint8_t* row = coverage + static_cast<long>(top + r) * width;
        for (int c = std::max(0, -left); c < columns && left + c < width; ++c) {
            // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: column 10 is
            // bit 5 of byte 1.
            int value = gray ? source[c] * 255 / maxGray : ((source[c >> 3] >> (7 - (c & 7))) & 1) * 255;
            std::uint8_t& pixel = row[left + c];
            pixel = static_cast<std::uint8_t>(std::max<int>(pixel, value));
        }
    }
}

}  // namespace engine
