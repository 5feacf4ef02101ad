// Hexadecimal digits of the colour and escape forms our text formats use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The value of one hexadecimal digit (either case); -1 for any other character.
inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `count` bytes written as two digits each from `text`, which must hold 2 × count
// characters. False, with `out` partly written, when one of them is not a digit.
inline bool parseHexBytes(const char* text, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace engine
