/*
 * Exercises system-font labels by measuring them and by looking at the pixels they leave. Each
 * test creates labels, reads contentSize or lineCount, and for the visual checks calls draw() to
 * render one label into a small target; inkBox() and inkBoxIn() then give the bounds of what that
 * draw left, so they must follow the draw they describe. Font metrics differ between machines, so
 * expected widths and heights mostly come from other labels measured in the same test. Target
 * coordinates have y growing upwards, so the first line of a text has the larger y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "DrawFixture.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/render/FontLookup.h"
#include "tests/support/NoSystemFonts.h"
#include "tests/support/TempDir.h"

using engine::Label;
using engine::Size;
using engine::TextHAlign;
using engine::TextVAlign;

namespace {

class LabelTest : public qztest::DrawTest {};

// Anchoring at the bottom left puts the label's own origin at pixel (0, 0) of the target, so ink
// coordinates read directly as positions inside the label. A zero in box leaves that dimension to
// the text, which is how the wrapping tests fix the width alone.
Label* bottomLeftLabel(const std::string& text, float size, Size box = {}, TextHAlign h = TextHAlign::Left,
                       TextVAlign v = TextVAlign::Top) {
    Label* label = Label::createWithSystemFont(text, "", size, box, h, v);
    label->setAnchorPoint({0, 0});
    return label;
}

TEST_F(LabelTest, InkStaysInsideTheBoxWhichGrowsWithTextAndSize) {
    Label* shortText = Label::createWithSystemFont("Hi", "", 24);
    Label* longText = Label::createWithSystemFont("Hi there, friend", "", 24);
    // Without this guard a zero-width short label would let the next comparison pass for nearly
    // anything.
    ASSERT_GT(shortText->contentSize().width, 0);
    EXPECT_GT(longText->contentSize().width, shortText->contentSize().width * 3);
    EXPECT_EQ(longText->contentSize().height, shortText->contentSize().height);
    EXPECT_GE(shortText->contentSize().height, 24);
    EXPECT_EQ(shortText->anchorPoint(), (engine::Vec2{0.5f, 0.5f}));

    for (Label* label : {shortText, longText}) {
        label->setPosition(150, 40);
        draw(label, 300, 80);
        EXPECT_EQ(renderer().commands().size(), 1u);
        const qztest::PixelBox ink = inkBox();
        ASSERT_FALSE(ink.empty());
        const engine::Rect box = label->boundingBox();
        // A centred label can have edges between pixels: a width of 25 at x = 150 spans 137.5 to
        // 162.5, so the ink may touch the partly covered pixels out to 137 and 163. Rounding
        // outwards allows for that and no more.
        EXPECT_GE(ink.x0, std::floor(box.minX()));
        EXPECT_LE(ink.x1, std::ceil(box.maxX()));
        EXPECT_GE(ink.y0, std::floor(box.minY()));
        EXPECT_LE(ink.y1, std::ceil(box.maxY()));
        // The ink spans most of the text's width: the quad is not squeezed or misplaced.
        EXPECT_GT(ink.x1 - ink.x0, box.size.width * 0.8f);
    }

    // The size is copied because the label is measured again after the font change. Doubling the
    // font size need not exactly double rounded glyph metrics, hence the factor 1.7 below.
    const Size before = shortText->contentSize();
    shortText->setSystemFontSize(48);
    EXPECT_GT(shortText->contentSize().width, before.width * 1.7f);
    EXPECT_GT(shortText->contentSize().height, before.height * 1.7f);
}

TEST_F(LabelTest, ColourAndOpacityTintTheTextWithoutRasterisingAgain) {
    Label* label = bottomLeftLabel("Hi", 24);
    draw(label, 60, 40);
    // Kept to compare at the end: a label that rasterised again for a new colour would be expected
    // to hold another texture.
    engine::Texture2D* rendered = label->texture();
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(inkBox(254).empty(), false) << "white text is fully opaque inside its strokes";

    label->setTextColor({255, 0, 0, 255});
    label->setOpacity(128);
    engine::RenderTarget& target = draw(label, 60, 40);
    // Every pixel must satisfy r == a, edges included: full coverage gives (128, 0, 0, 128), half
    // coverage about (64, 0, 0, 64). Empty pixels satisfy it too, so the maximum alpha is what
    // proves that text was drawn and at the right strength.
    int maxAlpha = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const engine::Color4B p = target.pixelAt(x, y);
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
            EXPECT_EQ(p.r, p.a) << "premultiplied red";
            maxAlpha = std::max<int>(maxAlpha, p.a);
        }
    }
    EXPECT_NEAR(maxAlpha, 128, 1);
    EXPECT_EQ(label->texture(), rendered);
}

TEST_F(LabelTest, AlignmentPlacesTheLinesWithinTheBox) {
    // In a 200-wide box the ink is the unboxed text's ink moved by the line's offset.
    Label* unboxed = bottomLeftLabel("ab", 20);
    const float width = unboxed->contentSize().width;
    draw(unboxed, 200, 40);
    const qztest::PixelBox reference = inkBox();
    ASSERT_FALSE(reference.empty());
    struct Case {
        TextHAlign horizontal;
        int offset;
    };
    // Offsets are whole pixels, so the same glyph pixels should reappear, only shifted. For a text
    // 23 wide the free space is 177: left moves it by 0, centre by floor(88.5) = 88, right by 177.
    const Case cases[] = {{TextHAlign::Left, 0},
                          {TextHAlign::Center, static_cast<int>(std::floor((200 - width) / 2))},
                          {TextHAlign::Right, static_cast<int>(200 - width)}};
    for (const Case& c : cases) {
        Label* label = bottomLeftLabel("ab", 20, {200, 0}, c.horizontal);
        EXPECT_EQ(label->contentSize().width, 200);
        draw(label, 200, 40);
        const qztest::PixelBox ink = inkBox();
        EXPECT_EQ(ink.x0, reference.x0 + c.offset) << static_cast<int>(c.horizontal);
        EXPECT_EQ(ink.x1, reference.x1 + c.offset) << static_cast<int>(c.horizontal);
        EXPECT_EQ(ink.y0, reference.y0);
    }

    // Without a box, lines align within the widest one.
    Label* block = bottomLeftLabel("i\nwide line", 20, {}, TextHAlign::Center);
    draw(block, 200, 60);
    // The label stands on the bottom of the target, so everything above half its height belongs to
    // the first line. A lone "i" aligned left would sit near x = 0 instead of the middle of the
    // wider second line.
    const float height = block->contentSize().height;
    const qztest::PixelBox firstLine = inkBoxIn(0, static_cast<int>(height / 2), 200, 60);
    EXPECT_NEAR(firstLine.midX(), block->contentSize().width / 2, 2);

    // Vertically, the block of lines sits at the top, middle or bottom of a box's height.
    float mids[3];
    // One line of 20 in a box 100 high: at the top its middle lies above 75, centred it lies near
    // 50, and at the bottom below 25. The tolerance of 6 covers ink that is not centred within its
    // line.
    const TextVAlign vertical[] = {TextVAlign::Top, TextVAlign::Center, TextVAlign::Bottom};
    for (int i = 0; i < 3; ++i) {
        draw(bottomLeftLabel("ab", 20, {100, 100}, TextHAlign::Left, vertical[i]), 100, 100);
        mids[i] = inkBox().midY();
    }
    EXPECT_GT(mids[0], 75);
    EXPECT_NEAR(mids[1], 50, 6);
    EXPECT_LT(mids[2], 25);
}

TEST_F(LabelTest, NewlinesStartLines) {
    const float one = Label::createWithSystemFont("A", "", 20)->contentSize().height;
    struct Case {
        const char* text;
        int lines;
    };
    // A newline separates lines rather than ending them, so a trailing one opens an empty last
    // line and "\n" alone makes two. Empty lines take the full line height: "A\n\nB" is three
    // times as high as "A".
    for (const Case& c : {Case{"A\nB", 2}, Case{"A\n\nB", 3}, Case{"A\n", 2}, Case{"\n", 2}}) {
        Label* label = Label::createWithSystemFont(c.text, "", 20);
        EXPECT_EQ(label->lineCount(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(label->contentSize().height, one * c.lines) << c.text;
    }
    EXPECT_EQ(Label::createWithSystemFont("wide line\nA", "", 20)->contentSize().width,
              Label::createWithSystemFont("wide line", "", 20)->contentSize().width);

    Label* twoLines = bottomLeftLabel("A\nB", 20);
    draw(twoLines, 40, static_cast<int>(one * 2));
    // With a line height of 24 the target is 48 high; the first line occupies y from 24 up and the
    // second y below 24.
    const int middle = static_cast<int>(one);
    EXPECT_FALSE(inkBoxIn(0, middle, 40, middle * 2).empty()) << "first line on top";
    EXPECT_FALSE(inkBoxIn(0, 0, 40, middle).empty()) << "second line below";
}

TEST_F(LabelTest, WrapsAtSpacesAndBreaksWordsLongerThanTheBox) {
    // The box widths below derive from these two measurements, so the break points hold whatever
    // font is found.
    const float w1 = Label::createWithSystemFont("aaa", "", 20)->contentSize().width;
    const float w2 = Label::createWithSystemFont("aaa bbb", "", 20)->contentSize().width;
    struct Case {
        const char* text;
        float boxWidth;
        int minLines, maxLines;
    };
    // Halfway between w1 and w2 there is room for "aaa" but not for "aaa bbb", so three words need
    // three lines. A text exactly as wide as its box still fits, and one pixel less forces a
    // break. For the alphabet, 26 is the ceiling because a line takes at least one character.
    const Case cases[] = {
        {"aaa bbb ccc", (w1 + w2) / 2, 3, 3},
        {"aaa bbb", w2, 1, 1},  // exactly as wide as the box
        {"aaa bbb", w2 - 1, 2, 2},
        {"aaa    aaa", w1 + 1, 2, 2},               // the spaces at a break take no room
        {"abcdefghijklmnopqrstuvwxyz", 60, 3, 26},  // broken between characters
    };
    for (const Case& c : cases) {
        Label* label = bottomLeftLabel(c.text, 20, {c.boxWidth, 0});
        EXPECT_GE(label->lineCount(), c.minLines) << c.text << " in " << c.boxWidth;
        EXPECT_LE(label->lineCount(), c.maxLines) << c.text << " in " << c.boxWidth;
        EXPECT_EQ(label->contentSize().width, c.boxWidth);
        const int boxRight = static_cast<int>(std::ceil(c.boxWidth));
        // The target is 40 pixels wider than the box, so overflowing glyphs would show up as ink
        // instead of being cut off at the target's edge.
        draw(label, boxRight + 40, static_cast<int>(label->contentSize().height));
        const qztest::PixelBox ink = inkBox();
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.x1, boxRight) << c.text;
    }
}

TEST_F(LabelTest, IllFormedUtf8IsDrawnWithReplacementCharacters) {
    // These three bytes are the well-formed encoding of U+FFFD, so this is the width of one
    // replacement character.
    const float replacement = Label::createWithSystemFont("\xEF\xBF\xBD", "", 20)->contentSize().width;
    ASSERT_GT(replacement, 0);
    struct Case {
        std::string text;
        int replacements;
    };
    // The count is one per byte that cannot be part of a valid sequence. C0 never starts one and
    // AF is then a stray continuation, giving 2; ED A0 80 would be a surrogate, giving 3; F4 90 80
    // 80 lies beyond U+10FFFF, giving 4. The last case passes its length explicitly because a
    // plain C string would end before the NUL.
    const Case cases[] = {
        {"\xFF", 1},
        {"a\xC3", 1},
        {"\xC0\xAF", 2},
        {"\xED\xA0\x80", 3},
        {"\xF4\x90\x80\x80", 4},
        {std::string("\x80\x80\0", 3), 2},
    };
    for (const Case& c : cases) {
        Label* label = bottomLeftLabel(c.text, 20);
        // The label keeps the caller's bytes as given; replacement affects only what is drawn.
        EXPECT_EQ(label->string(), c.text);
        // A lower bound, since the "a" or the NUL in a text may add width of its own.
        EXPECT_GE(label->contentSize().width, replacement * c.replacements);
        draw(label, static_cast<int>(label->contentSize().width) + 1, 30);
        EXPECT_FALSE(inkBox().empty());
    }
}

TEST_F(LabelTest, UnusableFontsFallBackAndSayWhy) {
    qztest::TempDir dir;
    const std::string corrupt = dir.file("broken.ttf");
    qztest::writeRaw(corrupt, "not a font at all");
    // An unknown family falls back to DejaVu Sans; an unusable file to the default family, which
    // fontconfig may resolve to another installed font.
    const float familyReference = Label::createWithSystemFont("Hello", "DejaVu Sans", 20)->contentSize().width;
    const float fileReference =
        Label::createWithSystemFont("Hello", engine::kDefaultFontFamily, 20)->contentSize().width;

    // The complaints provoked below are expected, so they are captured for inspection and kept out
    // of the test output.
    engine::setLogToStderr(false);
    engine::setLogCapture(true);
    for (const std::string& name :
         {std::string("No Such Family QZ"), std::string("fonts/qz-missing.ttf"), corrupt}) {
        engine::clearCapturedLog();
        Label* label = bottomLeftLabel("Hello", 20);
        label->setSystemFontName(name);
        // The two kinds of bad name fall back differently, and an equal width is the evidence for
        // which font was used.
        const bool isFile = name.find(".ttf") != std::string::npos;
        EXPECT_EQ(label->contentSize().width, isFile ? fileReference : familyReference) << name;
        draw(label, 80, 30);
        EXPECT_FALSE(inkBox().empty()) << name;
        bool said = false;
        for (const std::string& line : engine::capturedLogLines()) {
            // rfind with position 0 tests for a prefix. The file's base name is searched for,
            // "qz-missing.ttf" from "fonts/qz-missing.ttf"; a family name has no slash, so npos +
            // 1 wraps to 0 and the whole name is used.
            said = said || (line.rfind("FONT: ", 0) == 0 &&
                            line.find(name.substr(name.rfind('/') + 1)) != std::string::npos);
        }
        EXPECT_TRUE(said) << name;
    }
    engine::setLogCapture(false);
    engine::setLogToStderr(true);
}

// Runs in a process of its own whose fontconfig knows no font at all.
TEST_F(LabelTest, WithoutAnyFontTheLabelIsEmpty) {
    // The threadsafe style re-executes the test binary for the child, which therefore starts
    // without font state loaded by earlier tests. A mere fork would inherit it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations inside the child would not reach the parent, so the checks are folded
    // into one flag and reported through the exit code.
    EXPECT_EXIT(
        {
            qztest::TempDir dir;
            qztest::hideSystemFonts(dir);
            engine::setLogToStderr(false);
            engine::setLogCapture(true);
            Label* label = Label::createWithSystemFont("Hello", "", 20, {100, 30});
            bool said = false;
            for (const std::string& line : engine::capturedLogLines())
                said = said || line.find("no font") != std::string::npos;
            draw(label, 100, 30);
            const bool ok = said && label->contentSize() == Size(100, 30) && label->texture() == nullptr &&
                            inkBox().empty();
            engine::AutoreleasePool::instance().drain();  // std::exit drains nothing: no leak report
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
