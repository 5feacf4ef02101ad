// Image: PNG loading (with optional premultiplication), raw access and PNG saving.
#include "engine/render/Image.h"


#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"

namespace engine {
// Holds one picture as packed RGBA bytes and converts between straight and premultiplied alpha as
// PNGs are loaded and saved. The file and memory loaders end in adoptDecoded, which decodes and
// converts only when the stored alpha form differs from the wanted one. Raw pixels are copied in
// the form the caller declares. encodePNG writes straight alpha with a marker text, by which
// adoptDecoded recognises such a file on reload whatever the caller assumes about unmarked ones.
bool Image::initWithImageFile(const std::string& name, UnmarkedPng unmarked) {
    FileUtils& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        logWarning("PNG: cannot find %s", name.c_str());
        clear();
        return false;
    }
    std::vector<unsigned char> bytes = files.getDataFromFile(path, kMaxPngFileBytes);
    return adoptDecoded(bytes.data(), bytes.size(), path, unmarked, isPNGPremultipliedAlphaEnabled());
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size, UnmarkedPng unmarked) {
    return adoptDecoded(data, size, "image data", unmarked, isPNGPremultipliedAlphaEnabled());
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size, UnmarkedPng unmarked, bool premultiply,
                              const std::string& label) {
    return adoptDecoded(data, size, label, unmarked, premultiply);
}

void Image::clear() {
    width_ = height_ = 0;
    premultiplied_ = false;
    pixels_.clear();
    texts_.clear();
}

bool Image::adoptDecoded(const unsigned char* data, std::size_t size, const std::string& label,
                         UnmarkedPng unmarked, bool premultiply) {
    // Cleared before decoding, so a failed load leaves an empty image and not the previous
    // picture.
    clear();
    DecodedPng decoded;
    if (!decodePng(data, size, label, decoded)) return false;
    width_ = decoded.width;
    height_ = decoded.height;
    pixels_ = std::move(decoded.rgba);
    texts_ = std::move(decoded.texts);
    const auto marker = texts_.find(kStraightAlphaKeyword);
    const bool marked = marker != texts_.end() && marker->second == kStraightAlphaValue;
    // The marker outranks the caller: `unmarked` decides only when the file does not carry the
    // straight-alpha text.
    const bool storedPremultiplied = !marked && unmarked == UnmarkedPng::premultiplied;
    premultiplied_ = premultiply;
    if (premultiplied_ == storedPremultiplied) return true;
    std::uint8_t* p = pixels_.data();
    for (std::size_t i = 0, n = pixels_.size(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        // Alpha itself stays as it is, since both directions need it. A colour of 200 at alpha 128
        // premultiplies to about 100, and going back gives about 199; this loss is one reason to
        // skip the loop when the forms already agree.
        for (std::size_t c = i; c < i + 3; ++c) p[c] = premultiplied_ ? mulDiv255(p[c], a) : unpremultiply(p[c], a);
    }
    return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    QZ_ASSERT(width > 0 && height > 0 && rgba != nullptr, "initWithRawData needs pixels and a positive size");
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    // The source must hold width * height * 4 bytes without row padding. Widening to size_t first
    // keeps the product out of int, which 30000 x 30000 x 4 would overflow.
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    return true;
}

bool Image::initWithRows(const std::uint8_t* firstRow, std::ptrdiff_t rowStride, int width, int height,
                         bool premultipliedAlpha) {
    QZ_ASSERT(width > 0 && height > 0 && firstRow != nullptr, "initWithRows needs pixels and a positive size");
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    pixels_.clear();
    pixels_.reserve(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The stride is signed, so rows stored bottom-up can be read by passing the last row and a
        // negative stride: for 100 pixels without padding, -400. Bytes between rowBytes and the
        // stride are skipped.
        const std::uint8_t* row = firstRow + rowStride * y;
        pixels_.insert(pixels_.end(), row, row + rowBytes);
    }
    return true;
}

Color4B Image::pixelAt(int x, int y) const {
    QZ_ASSERT(x >= 0 && y >= 0 && x < width_ && y < height_, "Image::pixelAt outside the image");
    // Rows are contiguous, so at width 10 the pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    // The colour is returned as stored, premultiplied or not.
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<unsigned char> Image::encodePNG() const {
    std::vector<unsigned char> bytes;
    if (isEmpty()) return bytes;
    PngTexts texts = texts_;
    // Set on a copy of the loaded texts, replacing a marker they may already hold, so the other
    // texts survive a load and save.
    texts[kStraightAlphaKeyword] = kStraightAlphaValue;
    if (!premultiplied_) {
        encodePng(pixels_.data(), width_, height_, bytes, texts);
        return bytes;
    }
    // The conversion works on a copy because saving must not change the image's own pixels.
    std::vector<std::uint8_t> straight(pixels_);
    for (std::size_t i = 0, n = straight.size(); i < n; i += 4) {
        const unsigned a = straight[i + 3];
        for (std::size_t c = i; c < i + 3; ++c) straight[c] = unpremultiply(straight[c], a);
    }
    encodePng(straight.data(), width_, height_, bytes, texts);
    return bytes;
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) {
        logWarning("PNG: nothing to save to %s (empty image)", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = encodePNG();
    // With no encoded bytes the write is not attempted, so a file already at the path is left as
    // it was.
    return !bytes.empty() && FileUtils::instance().writeDataToFile(bytes.data(), bytes.size(), path);
}

}  // namespace engine
