// Parsing the "RRGGBBAA" colours of skeleton files.
#include "engine/skeleton/SkeletonColor.h"

#include <cstring>

namespace engine {
namespace {

// Turns eight hex digits into four floats, each pair forming a byte that is divided by 255: "80"
// gives 8 * 16 + 0 = 128, about 0.502.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool SkeletonColor::fromHex(const char* text, SkeletonColor& out) {
    if (std::strlen(text) != 8) return false;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        int high = hexDigit(text[2 * i]);
        int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only after all four pairs have parsed, so a bad last digit changes nothing.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace engine
