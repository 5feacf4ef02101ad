// UTF-8 repair through the label text decoder, which already turns each ill-formed sequence into
// one U+FFFD.
#include "engine/platform/JsonLimits.h"

#include "engine/render/FontUtf8.h"

namespace engine {

std::string repairedUtf8(const std::string& text) {
    // A surrogate written out as three bytes (ED A0..BF 80..BF) is one character gone, so one
    // U+FFFD; the decoder alone would give three.
    std::string whole = text;
    for (std::size_t i = 0; i + 2 < whole.size(); ++i) {
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(whole[at]); };
        if (byte(i) == 0xED && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80)
            whole.replace(i, 3, "\xEF\xBF\xBD");
    }
    std::string out;
    out.reserve(whole.size());
    for (char32_t c : decodeUtf8(whole)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
