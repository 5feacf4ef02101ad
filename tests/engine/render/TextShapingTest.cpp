// Shaped text: fallback fonts for the characters the label's font lacks (chosen by the text's
// language), right-to-left paragraphs in visual order, joining forms and Devanagari reordering.
// The label's font is the default family; the fallbacks come from the Noto fonts the setup installs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontFace.h"
#include "engine/render/FontLayout.h"
#include "engine/render/FontLookup.h"
#include "engine/render/FontUtf8.h"

namespace {

using engine::FontFace;
using engine::PlacedGlyph;

std::vector<PlacedGlyph> shaped(const std::string& text, const std::string& language = "") {
    FontFace* font = engine::findFont("");
    EXPECT_NE(font, nullptr);
    if (!font) return {};
    engine::TextLayoutOptions options;
    options.fontSize = 24.0f;
    return engine::layoutText(*font, engine::decodeUtf8(text), options, language).glyphs;
}

std::vector<unsigned> glyphIds(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<unsigned> ids;
    for (const PlacedGlyph& glyph : glyphs) ids.push_back(glyph.glyph);
    return ids;
}

bool leftToRight(const std::vector<PlacedGlyph>& glyphs) {
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (glyphs[i].x < glyphs[i - 1].x) return false;
    }
    return true;
}

TEST(TextShaping, CharactersTheFontLacksComeFromAFallbackForTheirScriptAndLanguage) {
    FontFace* primary = engine::findFont("");
    ASSERT_NE(primary, nullptr);
    struct Case {
        const char* text;
        const char* language;
        const char* family;  // part of the fallback's family name; "" = any fallback; null = the label's font
    };
    const Case cases[] = {
        {"Hello, Привет", "ru", nullptr}, {"مرحبا", "ar", ""},  // fontconfig's pick for Arabic: DejaVu Sans
                                                                // or a Noto Arabic
        {"नमस्ते", "hi", "Devanagari"},     {"ひらがな", "ja", "CJK JP"}, {"漢字", "ja", "CJK JP"},
        {"汉字", "zh-CN", "CJK SC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<PlacedGlyph> glyphs = shaped(c.text, c.language);
        ASSERT_FALSE(glyphs.empty());
        for (const PlacedGlyph& glyph : glyphs) {
            EXPECT_NE(glyph.glyph, 0u) << "a missing-glyph box";
            if (!c.family) {
                EXPECT_EQ(glyph.face, primary);
            } else {
                EXPECT_NE(glyph.face, primary);
                EXPECT_NE(glyph.face->familyName().find(c.family), std::string::npos)
                    << glyph.face->familyName();
            }
        }
    }
    // Punctuation stays with the word before it; a character no font has is the label font's box.
    const std::vector<PlacedGlyph> exclaimed = shaped("すごい！", "ja");
    EXPECT_EQ(exclaimed.back().face, exclaimed.front().face);
    const std::vector<PlacedGlyph> unknown = shaped("\xF4\x8F\xBF\xBD");  // U+10FFFD, private use
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].face, primary);
    EXPECT_EQ(unknown[0].glyph, 0u);
}

TEST(TextShaping, RightToLeftTextIsLaidOutFromTheRightWithNumbersAndLatinStillLeftToRight) {
    const unsigned alef = shaped("ا", "ar").at(0).glyph;
    const unsigned beh = shaped("ب", "ar").at(0).glyph;
    // "ba" in Arabic letters: beh is read first, so it is on the right, in the initial form that
    // joins the alef after it (the same glyph as the first of two behs).
    const std::vector<PlacedGlyph> word = shaped("با", "ar");
    ASSERT_EQ(word.size(), 2u);
    EXPECT_TRUE(leftToRight(word));
    EXPECT_NE(word[1].glyph, beh) << "not the isolated form";
    EXPECT_EQ(word[1].glyph, shaped("بب", "ar").at(1).glyph);
    EXPECT_NE(word[0].glyph, alef) << "the alef joins the beh";

    // An Arabic paragraph with a number and a Latin word inside: both stay left to right, and the
    // Arabic (read first) is on the right.
    const std::vector<unsigned> digits = glyphIds(shaped("123"));
    const std::vector<unsigned> latin = glyphIds(shaped("ok"));
    const std::vector<PlacedGlyph> mixed = shaped("ا 123 ok", "ar");
    ASSERT_EQ(mixed.size(), 8u);  // a letter, two spaces, three digits, two letters
    EXPECT_TRUE(leftToRight(mixed));
    EXPECT_EQ(glyphIds({mixed.begin(), mixed.begin() + 2}), latin) << "the last word read is leftmost";
    EXPECT_EQ(glyphIds({mixed.begin() + 3, mixed.begin() + 6}), digits);
    EXPECT_EQ(mixed.back().glyph, alef);
    // The same words in a Latin paragraph read from the left.
    const std::vector<PlacedGlyph> latinFirst = shaped("ok با", "ar");
    EXPECT_EQ(glyphIds({latinFirst.begin(), latinFirst.begin() + 2}), latin);
    EXPECT_EQ(latinFirst.back().glyph, glyphIds(word).back());
}

TEST(TextShaping, DevanagariVowelSignsAreReorderedAndConjunctsFormed) {
    const unsigned ka = shaped("क", "hi").at(0).glyph;
    // KA + vowel sign I: the sign is written before the consonant it follows in the text.
    const std::vector<PlacedGlyph> ki = shaped("कि", "hi");
    ASSERT_EQ(ki.size(), 2u);
    EXPECT_EQ(ki[1].glyph, ka);
    EXPECT_NE(ki[0].glyph, ka);
    EXPECT_LT(ki[0].x, ki[1].x);
    // KA + virama + SSA is one conjunct glyph.
    EXPECT_EQ(shaped("क्ष", "hi").size(), 1u);
}

}  // namespace
