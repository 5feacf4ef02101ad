// Conversions between the game's UTF-8 strings and the UTF-16 code units of Java strings. JNI's own
// "UTF" calls speak modified UTF-8 (characters outside the BMP as two 3-byte surrogates, NUL as two
// bytes), which is not the UTF-8 the game's catalogues use, so the bridge converts by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Utf16 {
public:
    // Each ill-formed sequence (the longest valid-looking prefix of one) becomes U+FFFD.
    static std::vector<std::uint16_t> fromUtf8(const std::string& text);
    // An unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(const std::uint16_t* units, std::size_t count);
};
