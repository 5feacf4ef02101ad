// Image: a decoded bitmap in memory. RGBA, 8 bits per channel, rows top first, no padding.
//
// PNG decoding multiplies colours by alpha when the process-wide switch is on (the default); the
// game switches it off around the few loads that need the stored values, then on again. The image
// remembers which form its pixels are in.
//
// Saved PNGs are standard (straight alpha): premultiplied pixels are un-premultiplied exactly on the
// way out, so loading the file premultiplied gives back the very same bytes, and the file carries
// the straight-alpha marker. Files of earlier versions hold premultiplied colours without the
// marker; a loader told that unmarked files are premultiplied reads them right.
//
// An image is reference counted: `new Image` starts with one reference, owned by the caller, who
// gives it back with release().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/PngCodec.h"

namespace engine {

// What the colours of a PNG without the straight-alpha marker are: straight for every standard
// file, premultiplied for the game's own saves written before the marker existed.
enum class UnmarkedPng { straight, premultiplied };

// Exact inverse of premultiplying: mulDiv255(unpremultiply(c, a), a) == c for every c <= a.
constexpr std::uint8_t unpremultiply(unsigned c, unsigned a) {
    if (a == 0) return 0;
    const unsigned straight = (c * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
}

class Image : public Ref {
public:
    Image() = default;

    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

    // Loaders: false (with a "PNG: ..." or "FILE: ..." line) leaves the image empty.
    // The name is resolved through the file search.
    bool initWithImageFile(const std::string& name, UnmarkedPng unmarked = UnmarkedPng::straight);
    bool initWithImageData(const unsigned char* data, std::size_t size,
                           UnmarkedPng unmarked = UnmarkedPng::straight);
    // The same, premultiplied or not as told whatever the switch says now (for decoding away from
    // the engine thread, which may turn the switch meanwhile); `label` names the data in log lines.
    bool initWithImageData(const unsigned char* data, std::size_t size, UnmarkedPng unmarked, bool premultiply,
                           const std::string& label);
    // Copies width · height RGBA pixels, rows top first.
    bool initWithRawData(const std::uint8_t* rgba, int width, int height, bool premultipliedAlpha);
    // Copies `height` rows of width RGBA pixels, the first at `firstRow`, each next one `rowStride`
    // bytes further (negative to read a bottom-up buffer top first). One pass, no zero-fill.
    bool initWithRows(const std::uint8_t* firstRow, std::ptrdiff_t rowStride, int width, int height,
                      bool premultipliedAlpha);

    bool isEmpty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t dataLength() const { return pixels_.size(); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Declares which form the pixels hold, leaving them as they are (for a canvas whose drawing
    // copied straight pixels in).
    void setHasPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    // The PNG text chunks read with the image, or to be written with it.
    const PngTexts& texts() const { return texts_; }
    void setText(const std::string& keyword, const std::string& text) { texts_[keyword] = text; }
    // (x, y) with y counted from the top row.
    Color4B pixelAt(int x, int y) const;

    // Standard PNG bytes: straight colours (premultiplied pixels un-premultiplied exactly), the
    // straight-alpha marker and the image's texts. Empty for an empty image.
    std::vector<unsigned char> encodePNG() const;
    // Encodes and writes atomically; the path is used unchanged.
    bool saveToFile(const std::string& path) const;

private:
    void clear();
    bool adoptDecoded(const unsigned char* data, std::size_t size, const std::string& label, UnmarkedPng unmarked,
                      bool premultiply);

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<std::uint8_t> pixels_;
    PngTexts texts_;
};

}  // namespace engine
