// Reads a PNG file with libpng's own simplified API, not through the engine, as any image viewer
// would: 8-bit RGBA with straight alpha, rows top first. What a saved file means to the world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

struct PlainPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0; }
    const std::uint8_t* at(int x, int row) const { return rgba.data() + (static_cast<std::size_t>(row) * width + x) * 4; }
};

// Empty (width 0) when the file cannot be read as a PNG.
PlainPng readPlainPng(const std::string& path);

}  // namespace qztest
