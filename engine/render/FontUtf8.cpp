// UTF-8 decoding with replacement of ill-formed sequences.
#include "engine/render/FontUtf8.h"

namespace engine {
namespace {

// Continuation bytes have the bit form 10xxxxxx, so only the top two bits are tested.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one character, so this is an upper bound and the pushes below never
    // reallocate.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        // The accepted range of the second byte excludes overlongs, surrogates and values past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        // 0xC0 and 0xC1 could only begin overlong forms, so they end in the last branch along with
        // stray continuation bytes and 0xF5 to 0xFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC. On a bad byte j stays on it, so it is read
        // again as a lead: E2 82 41 gives one replacement character, then "A".
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char byte = j < size ? bytes[j] : 0;
            const bool ok = j < size && (k == 1 ? byte >= low && byte <= high : isContinuation(byte));
            if (!ok) {
                complete = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        out.push_back(complete ? value : kReplacementCharacter);
        i = j;
    }
    return out;
}

}  // namespace engine
