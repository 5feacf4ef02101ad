// PNG decoding and encoding with libpng.
//
// libpng reports errors by longjmp. Every setjmp lives in a small function that holds no C++
// object with a destructor, and the buffers libpng writes into are sized by the caller between
// two such phases, so a jump never skips a destructor.
#include "engine/render/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// ============================================================================================
// Error handling shared by reading and writing
// ============================================================================================

struct ErrorSink {
    char message[200] = "unknown error";
    char warning[200] = "";  // the first warning, logged when the image loads anyway
    int warnings = 0;
};

// libpng requires its error handler not to return. The text is copied into the sink first, since
// it may live in a stack frame that the jump discards; decodePng and encodePng log it after
// cleaning up.
void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown error");
    // The 1 becomes setjmp's second return value, which makes the phase that is running return
    // false.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message) {
    // Warnings (an odd colour profile, a transparency list longer than the palette, which libpng
    // then ignores) do not make an image unusable; they are logged once it has loaded.
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (sink->warnings++ == 0)
        std::snprintf(sink->warning, sizeof sink->warning, "%s", message ? message : "?");
}

// Deflate never packs more than 1032 bytes into one (258-byte matches at 2 bits each), so
// compressed data that short cannot hold the image: refused before its pixels are allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// ============================================================================================
// Decoding
// ============================================================================================

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    // Never exceeds size: it starts at 0 and grows only after the check in readFromMemory.
    std::size_t offset;
};

// libpng expects exactly `count` bytes or an error, so a short read can't be reported through a
// return value.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids the overflow that offset + count could have. With size
    // 100 and offset 90, a request for 20 exceeds the 10 left, and png_error jumps away before the
    // copy.
    if (count > reader->size - reader->offset) png_error(png, "data is truncated");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// Phase 1: reads the header and asks for 8-bit RGBA output, or for palette images one byte per
// pixel holding its palette index (libpng would draw an index past the palette black without a
// word; expandPalette refuses it). No C++ objects live here.
bool readHeader(png_structp png, png_infop info, const MemoryReader* reader, png_uint_32* width,
                png_uint_32* height, bool* indexed) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    // Every stored row is a filter byte and its packed pixels.
    const std::uint64_t storedRow =
        (static_cast<std::uint64_t>(png_get_image_width(png, info)) * png_get_channels(png, info) * bitDepth +
         7) /
            8 +
        1;
    const std::uint64_t left = reader->size - reader->offset;  // the image data and what follows it
    if (left * kMaxDeflateRatio < storedRow * png_get_image_height(png, info))
        png_error(png, "too little image data for the size in its header");
    *indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (*indexed) {
        if (bitDepth < 8) png_set_packing(png);
    } else {
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (transparency) png_set_tRNS_to_alpha(png);
        if (bitDepth == 16) png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(*width) * (*indexed ? 1 : 4))
        png_error(png, "unexpected row layout");
    return true;
}

// Turns the indices in the first width x height bytes of `rgba` into RGBA, from the last pixel
// back, so each pixel's four bytes land where no index is still unread.
bool expandPalette(png_structp png, png_infop info, std::vector<std::uint8_t>& rgba, ErrorSink& sink) {
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    png_bytep alpha = nullptr;
    int alphas = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    for (std::size_t i = rgba.size() / 4; i-- > 0;) {
        const int index = rgba[i];
        if (index >= colours) {
            std::snprintf(sink.message, sizeof sink.message, "a pixel names colour %d past the palette of %d",
                          index, colours);
            return false;
        }
        rgba[i * 4] = palette[index].red;
        rgba[i * 4 + 1] = palette[index].green;
        rgba[i * 4 + 2] = palette[index].blue;
        rgba[i * 4 + 3] = index < alphas ? alpha[index] : 0xff;
    }
    return true;
}

// Phase 2: reads every row into buffers the caller allocated. No C++ objects live here.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads the chunks after the pixels up to the end marker, so a file cut off or damaged there
    // fails too, even though its rows are complete.
    png_read_end(png, info);
    return true;
}

// Text chunks before and after the image data (both land in `info`).
PngTexts readTexts(png_structp png, png_infop info) {
    PngTexts texts;
    png_textp entries = nullptr;
    const int count = png_get_text(png, info, &entries, nullptr);
    for (int i = 0; i < count; ++i) {
        if (entries[i].key && entries[i].text) texts[entries[i].key] = entries[i].text;
    }
    return texts;
}

// ============================================================================================
// Encoding
// ============================================================================================

void writeToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Must exist although there is nothing to flush: given a null pointer, libpng falls back to its
// stdio flush, which would treat the vector as a FILE.
void flushNothing(png_structp) {}

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows,
                png_textp texts, int textCount) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (textCount > 0) png_set_text(png, info, texts, textCount);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool decodePng(const unsigned char* data, std::size_t size, const std::string& label, DecodedPng& out) {
    out = DecodedPng{};
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        logWarning("PNG: %s is not a PNG file", label.c_str());
        return false;
    }
    ErrorSink sink;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        logWarning("PNG: %s: out of memory", label.c_str());
        return false;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_user_limits(png, kMaxPngDimension, kMaxPngDimension);
    // Any CRC error fails the image, in ancillary chunks too (libpng's default drops those quietly).
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_ERROR_QUIT);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false;
    bool ok = readHeader(png, info, &reader, &width, &height, &indexed);
    if (ok) {
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * (indexed ? 1 : 4);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + y * rowBytes;
        ok = readRows(png, info, rows.data()) && (!indexed || expandPalette(png, info, out.rgba, sink));
        if (ok) out.texts = readTexts(png, info);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        logWarning("PNG: %s: %s", label.c_str(), sink.message);
        out = DecodedPng{};
    } else if (sink.warnings > 0) {
        logWarning("PNG: %s loaded with %d warning(s), the first: %s", label.c_str(), sink.warnings,
                   sink.warning);
    }
    return ok;
}

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

const char* checkChunks(const unsigned char* data, std::size_t size, int& width, int& height) {
    constexpr std::size_t kFraming = 12;  // length, type, CRC
    std::size_t at = 8;
    bool first = true;
    for (;;) {
        if (size - at < kFraming) return "data is truncated";
        const std::uint32_t length = bigEndian32(data + at);
        if (length > size - at - kFraming) return "data is truncated";
        const unsigned char* type = data + at + 4;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "the header chunk is missing";
            width = static_cast<int>(std::min<std::uint32_t>(bigEndian32(type + 4), kMaxPngDimension + 1u));
            height = static_cast<int>(std::min<std::uint32_t>(bigEndian32(type + 8), kMaxPngDimension + 1u));
            if (width <= 0 || height <= 0 || width > kMaxPngDimension || height > kMaxPngDimension)
                return "the image size is out of range";
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return nullptr;
        at += kFraming + length;
    }
}

}  // namespace

bool readPngSize(const unsigned char* data, std::size_t size, const std::string& label, int& width, int& height) {
    width = height = 0;
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        logWarning("PNG: %s is not a PNG file", label.c_str());
        return false;
    }
    if (const char* fault = checkChunks(data, size, width, height)) {
        logWarning("PNG: %s: %s", label.c_str(), fault);
        width = height = 0;
        return false;
    }
    return true;
}

bool encodePng(const std::uint8_t* rgba, int width, int height, std::vector<unsigned char>& out,
               const PngTexts& texts) {
    out.clear();
    if (width <= 0 || height <= 0 || width > kMaxPngDimension || height > kMaxPngDimension) {
        logWarning("PNG: cannot encode an image of %d x %d", width, height);
        return false;
    }
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        logWarning("PNG: out of memory while encoding");
        return false;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
    }
    // libpng keeps pointers into these until the write ends; the strings outlive it.
    std::vector<png_text> entries;
    for (const auto& [key, text] : texts) {
        png_text entry{};
        entry.compression = PNG_TEXT_COMPRESSION_NONE;
        entry.key = const_cast<png_charp>(key.c_str());
        entry.text = const_cast<png_charp>(text.c_str());
        entry.text_length = text.size();
        entries.push_back(entry);
    }
    bool ok = writeImage(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data(),
                         entries.data(), static_cast<int>(entries.size()));
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        logWarning("PNG: cannot encode: %s", sink.message);
        out.clear();
    }
    return ok;
}

}  // namespace engine
