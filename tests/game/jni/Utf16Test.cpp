// The bridge's own UTF-8 <-> UTF-16 conversion: characters outside the BMP, NUL, and ill-formed input
// on either side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/jni/Utf16.h"

namespace {

using Units = std::vector<std::uint16_t>;

TEST(Utf16, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        Units utf16;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"level", {'l', 'e', 'v', 'e', 'l'}},
        {"caf\xC3\xA9", {'c', 'a', 'f', 0x00E9}},
        {"\xE7\x94\xBB", {0x753B}},
        {"\xF0\x9F\x8E\xA8!", {0xD83C, 0xDFA8, '!'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0xFFFF, 0xDBFF, 0xDFFF}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.utf8);
        EXPECT_EQ(Utf16::fromUtf8(k.utf8), k.utf16);
        EXPECT_EQ(Utf16::toUtf8(k.utf16.data(), k.utf16.size()), k.utf8);
    }
}

TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    const std::uint16_t R = 0xFFFD;
    struct Case {
        std::string utf8;
        Units utf16;
    };
    const std::vector<Case> cases = {
        {"\xC0\x80", {R, R}},                // overlong NUL, as JNI's modified UTF-8 writes it
        {"\xED\xA0\x80", {R, R, R}},         // an encoded surrogate
        {"\xE2\x82\x41", {R, 'A'}},          // truncated, then a character
        {"x\xF0\x9F\x8E", {'x', R}},         // truncated at the end
        {"\xF4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
        {"\xFF\xBF\x62", {R, R, 'b'}},       // no lead byte / stray trailing byte
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.utf8));
        EXPECT_EQ(Utf16::fromUtf8(k.utf8), k.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        Units utf16;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {{0xD83C, 'A'}, R + "A"},
        {{'A', 0xDFA8}, "A" + R},
        {{0xDFA8, 0xD83C}, R + R},
        {{0xD83C}, R},
    };
    for (const Case& k : cases) EXPECT_EQ(Utf16::toUtf8(k.utf16.data(), k.utf16.size()), k.utf8);
}

}  // namespace
