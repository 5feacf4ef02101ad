// PlainPng: libpng's simplified reading API.
#include "PlainPng.h"

#include <png.h>

#include <cstring>

namespace qztest {

PlainPng readPlainPng(const std::string& path) {
    PlainPng result;
    png_image image;
    // The simplified API expects a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, as at() assumes. The pixels reach the result only
    // after this succeeds, so a damaged file leaves it empty.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgba = std::move(pixels);
    return result;
}

}  // namespace qztest
