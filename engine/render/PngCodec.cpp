// PNG decoding and encoding with libpng.
//
// libpng reports errors by longjmp. Every setjmp lives in a small function that holds no C++
// object with a destructor, and the buffers libpng writes into are sized by the caller between
// two such phases, so a jump never skips a destructor.
#include "engine/render/PngCodec.h"

#include <png.h>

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
};

void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {
    // Warnings (an odd colour profile, an unknown chunk) do not make an image unusable.
}

// ============================================================================================
// Decoding
// ============================================================================================

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->offset) png_error(png, "data is truncated");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// Phase 1: reads the header and asks for 8-bit RGBA output. No C++ objects live here.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(*width) * 4)
        png_error(png, "unexpected row layout");
    return true;
}

// Phase 2: reads every row into buffers the caller allocated. No C++ objects live here.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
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

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool ok = readHeader(png, info, &width, &height);
    if (ok) {
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = out.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        ok = readRows(png, info, rows.data());
        if (ok) out.texts = readTexts(png, info);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        logWarning("PNG: %s: %s", label.c_str(), sink.message);
        out = DecodedPng{};
    }
    return ok;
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
