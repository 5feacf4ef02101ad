#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontUtf8.h"

namespace {

TEST(FontUtf8Test, DecodesWellFormedTextAndReplacesEachIllFormedPart) {
    constexpr char32_t R = engine::kReplacementCharacter;
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"", U""},
        {"a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80", U"a\u00E9\u4F60\U0001F600"},
        {"\xEF\xBB\xBF", U"\uFEFF"},
        {"\x80", {R}},  // stray continuation
        {"\xC3", {R}},  // truncated at the end
        {"\xE4\xBD"
         "a",
         {R, U'a'}},                         // truncated, then resumes
        {"\xC0\xAF", {R, R}},                // overlong two-byte form
        {"\xE0\x80\xAF", {R, R, R}},         // overlong three-byte form
        {"\xED\xA0\x80", {R, R, R}},         // surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
        {"\xF0\x9F\x98", {R}},               // one replacement for the whole truncated prefix
        {"\xFE\xFF", {R, R}},
        {std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
}

}  // namespace
