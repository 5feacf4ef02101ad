// Parsing the "RRGGBBAA" colours of skeleton files.
#include "engine/skeleton/SkeletonColor.h"

#include <cstdint>
#include <cstring>

#include "engine/base/Hex.h"

namespace engine {

bool SkeletonColor::fromHex(const char* text, SkeletonColor& out) {
    // Eight digits fill the four channel bytes, so "FF800040" gives about 1, 0.502, 0 and 0.251.
    // The text must not be null.
    if (std::strlen(text) != 8) return false;
    std::uint8_t bytes[4];
    if (!parseHexBytes(text, 4, bytes)) return false;
    auto channel = [&](int i) { return static_cast<float>(bytes[i]) / 255.0f; };
    out = {channel(0), channel(1), channel(2), channel(3)};
    return true;
}

}  // namespace engine
