// UTF-8 <-> UTF-16 for the JNI bridge.
#include "game/core/jni/Utf16.h"

namespace {

// Stands in for bad input in both directions; being below 0x10000, it takes one UTF-16 unit or
// three UTF-8 bytes.
constexpr std::uint32_t kReplacement = 0xFFFD;

void appendUtf16(std::vector<std::uint16_t>& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<std::uint16_t>(cp));
        return;
    }
    // What is left fits in 20 bits for code points up to U+10FFFF: the upper ten go into the high
    // surrogate, the lower ten into the low one. U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::vector<std::uint16_t> Utf16::fromUtf8(const std::string& text) {
    std::vector<std::uint16_t> out;
    // An upper bound, so the vector never regrows: sequences of one to three bytes give one unit,
    // four bytes give two, and each replacement uses up at least one byte.
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Trailing-byte count and the allowed range of the first trailing byte, which rules out
        // overlong forms, surrogates and code points above U+10FFFF.
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three trailing bytes.
        std::uint32_t cp = lead & (0x3F >> trailing);
        std::size_t used = 1;
        for (; used <= static_cast<std::size_t>(trailing); ++used) {
            if (i + used >= size) break;
            const auto next = static_cast<unsigned char>(text[i + used]);
            const bool first = used == 1;
            // The byte that breaks the sequence is not counted in used, so the outer loop reads it
            // again as a possible lead. E2 82 41 becomes U+FFFD followed by "A", and the letter is
            // not swallowed.
            if (next < (first ? low : 0x80) || next > (first ? high : 0xBF)) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (used == static_cast<std::size_t>(trailing) + 1) {
            appendUtf16(out, cp);
        } else {
            out.push_back(kReplacement);
        }
        i += used;
    }
    return out;
}

std::string Utf16::toUtf8(const std::uint16_t* units, std::size_t count) {
    std::string out;
    // Only a starting size: a single unit can need three bytes, and the string then grows.
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t unit = units[i];
        // The bound on i + 1 has to be tested before the next unit is read; a high surrogate in
        // the last place falls through to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Reverses the split in appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}
