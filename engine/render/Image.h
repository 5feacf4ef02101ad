// Image: a decoded bitmap in memory. RGBA, 8 bits per channel, rows top first, no padding.
//
// PNG decoding multiplies colours by alpha when the process-wide switch is on (the default); the
// game switches it off around the few loads that need the stored values, then on again. The image
// remembers which form its pixels are in.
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

namespace engine {

class Image : public Ref {
public:
    Image() = default;

    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

    // Loaders: false (with a "PNG: ..." or "FILE: ..." line) leaves the image empty.
    // The name is resolved through the file search.
    bool initWithImageFile(const std::string& name);
    bool initWithImageData(const unsigned char* data, std::size_t size);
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
    // (x, y) with y counted from the top row.
    Color4B pixelAt(int x, int y) const;

    // PNG bytes of the pixels as they are stored (premultiplied images save premultiplied
    // colours). Empty for an empty image.
    std::vector<unsigned char> encodePNG() const;
    // Encodes and writes atomically; the path is used unchanged.
    bool saveToFile(const std::string& path) const;

private:
    void clear();
    bool adoptDecoded(const unsigned char* data, std::size_t size, const std::string& label);

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
