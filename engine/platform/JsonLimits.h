// Limits on JSON documents read from files: how deep they may nest (walking, copying, writing and
// freeing a value recurse once per level) and which numbers they may hold (the default number
// conversion reads some numbers just past the double range as infinities, which no writer can
// write back). Checked after an iterative parse, so the check itself recurses at most kMaxJsonDepth.
#pragma once

#include <cmath>
#include <string>

namespace engine {

// Far deeper than any file of the game (catalogues and settings nest a few levels).
constexpr int kMaxJsonDepth = 64;

// Why `value` cannot be kept, or nullptr; `levels` is how many more levels of nesting it may have.
template <typename Value>
const char* jsonUnusable(const Value& value, int levels = kMaxJsonDepth) {
    if (value.IsDouble())
        return std::isfinite(value.GetDouble()) ? nullptr : "a number beyond the double range";
    if (!value.IsObject() && !value.IsArray()) return nullptr;
    if (levels == 0) return "nesting deeper than 64 levels";
    if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            if (const char* why = jsonUnusable(item, levels - 1)) return why;
        return nullptr;
    }
    for (const auto& member : value.GetObject())
        if (const char* why = jsonUnusable(member.value, levels - 1)) return why;
    return nullptr;
}

// `text` with every ill-formed UTF-8 sequence (a lone surrogate written out as three bytes
// among them) replaced by U+FFFD; unchanged when it is valid.
std::string repairedUtf8(const std::string& text);

}  // namespace engine
