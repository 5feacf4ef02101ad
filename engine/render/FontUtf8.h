// UTF-8 decoding for text drawn by labels.
//
// Malformed input never fails: each maximal ill-formed subsequence (a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD,
// as the Unicode standard recommends, and decoding resumes at the next byte that can start a character.
#pragma once

#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
