// What widgets draw, read back from the pixels: the loading bar's part, replaced images, the
// dimmed and pressed looks, panel backgrounds and clipping.
#include "UiFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace qztest {
namespace {

using engine::Button;
using engine::Color4B;
using engine::ImageView;
using engine::LoadingBar;
using engine::Panel;
using engine::TextureSource;

// Draws widgets straight into an off-screen target and checks the result as colours. A test builds
// a widget, passes it to draw(), then reads one row through runs() or one point through pixel().
// Each draw() replaces the target, so these reads see the latest drawing only and have to follow
// the draw they check. The widgets are not added to the running scene: they are visited from the
// identity transform, so their positions are target pixels, with y counted from the bottom.
class WidgetDrawTest : public UiTest {
protected:
    // Colours of row y from x0 to x1 (exclusive), as runs: "red 40, clear 60".
    std::string runs(int y, int x0, int x1) const {
        std::string out;
        // Read before the loop to seed the first run, so x0 has to be a pixel of the target even
        // for an empty range.
        Color4B current = pixel(x0, y);
        int length = 0;
        // Captures by reference: it writes the run as it stands when called, so it has to run
        // before the colour and length are reset for the next one.
        auto flush = [&] {
            if (!out.empty()) out += ", ";
            out += name(current) + " " + std::to_string(length);
        };
        for (int x = x0; x < x1; ++x) {
            const Color4B c = pixel(x, y);
            if (c != current) {
                flush();
                current = c;
                length = 0;
            }
            ++length;
        }
        // No change of colour follows the last run, so the loop never writes it; a row of one
        // colour is written here alone.
        flush();
        return out;
    }

    // Matches exact values only. A blended or slightly wrong colour falls through to its four
    // channel numbers, which then show up in the failed comparison.
    static std::string name(Color4B c) {
        if (c == kRed) return "red";
        if (c == kBlue) return "blue";
        if (c == kGreen) return "green";
        if (c == kWhite) return "white";
        if (c == kClear) return "clear";
        return describe(c);
    }
};

TEST_F(WidgetDrawTest, TheLoadingBarShowsItsPercentOfThePicture) {
    // 100 x 10, left half red, right half blue; also stored turned clockwise in a sheet (10 x 100,
    // the picture's left edge along the top), so the cut runs down the stored rows.
    writePng("bar.png", 100, 10, [](int x, int) { return x < 50 ? kRed : kBlue; });
    // Written row by row with the top row first: 50 rows of red, then 50 of blue, each 10 texels
    // wide. Turned back, the red lies on the left as in bar.png.
    std::vector<std::uint8_t> turned;
    for (int row = 0; row < 100; ++row) {
        const Color4B c = row < 50 ? kRed : kBlue;
        for (int x = 0; x < 10; ++x) turned.insert(turned.end(), {c.r, c.g, c.b, c.a});
    }
    engine::Texture2D* sheet = engine::Texture2D::createWithData(turned.data(), 10, 100, true);
    // The rectangle has the picture's upright size, 100 x 10, although the sheet stores it as 10 x
    // 100; the flag after it says that it is turned.
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 100, 10), true, {}, {100, 10}), "bar-turned");

    struct Case {
        float percent;
        LoadingBar::Direction direction;
        float width;  // of the bar; 0 keeps the picture's
        const char* row;
    };
    // The target is 200 wide, so a bar of the picture's own size leaves at least 100 clear on the
    // right. For 70% from the right, the cut is at x = 30: red remains from 30 to 50 and blue from
    // 50 to 100. Stretched to 200, each half is 100 wide, so 40% shows 80 of red.
    const Case cases[] = {
        {40, LoadingBar::Direction::LeftToRight, 0, "red 40, clear 160"},
        {75, LoadingBar::Direction::LeftToRight, 0, "red 50, blue 25, clear 125"},
        {100, LoadingBar::Direction::LeftToRight, 0, "red 50, blue 50, clear 100"},
        {0, LoadingBar::Direction::LeftToRight, 0, "clear 200"},
        {25, LoadingBar::Direction::RightToLeft, 0, "clear 75, blue 25, clear 100"},
        {70, LoadingBar::Direction::RightToLeft, 0, "clear 30, red 20, blue 50, clear 100"},
        {150, LoadingBar::Direction::RightToLeft, 0, "red 50, blue 50, clear 100"},  // clamped
        {40, LoadingBar::Direction::LeftToRight, 200, "red 80, clear 120"},          // stretched
        {25, LoadingBar::Direction::RightToLeft, 200, "clear 150, blue 50"},
    };
    struct Picture {
        const char* name;
        TextureSource source;
    };
    // Both pictures go through the same cases with the same expected rows, so a cut along the
    // wrong axis of the turned frame shows up as a difference.
    for (const Picture& picture :
         {Picture{"bar.png", TextureSource::File}, Picture{"bar-turned", TextureSource::Frame}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(c.percent) + "% over " +
                         std::to_string(c.width));
            LoadingBar* bar = LoadingBar::create(picture.name, picture.source, c.percent);
            bar->setDirection(c.direction);
            bar->setAnchorPoint({0, 0});
            if (c.width > 0) {
                bar->setSizeFromContent(false);
                bar->setContentSize({c.width, 10});
            }
            // The percentage is limited when stored, not just when drawn: 150 reads back as 100.
            EXPECT_EQ(bar->percent(), std::min(c.percent, 100.0f));
            draw(bar, 200, 10);
            // Away from the edges, where stretching blends neighbouring texels.
            EXPECT_EQ(runs(5, 0, 200), c.row);
        }
    }
}

TEST_F(WidgetDrawTest, LoadTextureSwapsThePictureAndKeepsOrAdoptsTheSize) {
    writeSolidPng("red.png", 10, 10, kRed);
    writeSolidPng("blue.png", 20, 20, kBlue);

    // Never given a size of its own, this one follows its picture: 10 x 10 at first, 20 x 20 after
    // the swap.
    ImageView* fitted = ImageView::create("red.png");
    fitted->setAnchorPoint({0, 0});
    EXPECT_EQ(fitted->contentSize(), engine::Size(10, 10));
    draw(fitted, 30, 30);
    EXPECT_EQ(runs(5, 0, 30), "red 10, clear 20");
    fitted->loadTexture("blue.png");
    EXPECT_EQ(fitted->imageName(), "blue.png");
    EXPECT_EQ(fitted->contentSize(), engine::Size(20, 20));
    draw(fitted, 30, 30);
    EXPECT_EQ(runs(5, 0, 30), "blue 20, clear 10");

    // A widget with a size of its own keeps it: the new picture is squeezed into it.
    ImageView* sized = ImageView::create("red.png");
    sized->setAnchorPoint({0, 0});
    sized->setSizeFromContent(false);
    sized->setContentSize({10, 10});
    sized->loadTexture("blue.png");
    EXPECT_EQ(sized->contentSize(), engine::Size(10, 10));
    draw(sized, 30, 30);
    EXPECT_EQ(runs(5, 0, 30), "blue 10, clear 20");

    // A picture that cannot be found shows nothing; the widget keeps its size.
    sized->loadTexture("missing.png");
    EXPECT_EQ(sized->contentSize(), engine::Size(10, 10));
    EXPECT_EQ(sized->imageFrame(), nullptr);
    // The target starts out clear again, so any red or blue here would come from a picture kept
    // after the failed load.
    draw(sized, 30, 30);
    EXPECT_EQ(runs(5, 0, 30), "clear 30");
}

TEST_F(WidgetDrawTest, NotBrightIsDimmedOrTheDisabledPictureAndPressedIsThePressedOne) {
    writeSolidPng("white.png", 20, 20, kWhite);
    writeSolidPng("pressed.png", 20, 20, kGreen);
    writeSolidPng("disabled.png", 20, 20, kBlue);
    // White at half strength, 255 / 2 rounded up to 128; the alpha stays full, so dimming darkens
    // without making the widget transparent.
    const Color4B dimmed{128, 128, 128, 255};

    ImageView* image = ImageView::create("white.png");
    image->setAnchorPoint({0, 0});
    image->setBright(false);
    draw(image, 20, 20);
    EXPECT_EQ(pixel(10, 10), dimmed);

    Button* plain = Button::create("white.png");
    plain->setAnchorPoint({0, 0});
    plain->setBright(false);
    draw(plain, 20, 20);
    EXPECT_EQ(pixel(10, 10), dimmed) << "without a disabled picture the normal one is dimmed";

    Button* button = Button::create("white.png", "pressed.png", "disabled.png");
    button->setAnchorPoint({0, 0});
    struct Case {
        bool bright;
        bool highlighted;
        Color4B shown;
    };
    // The last case has both flags against each other: the disabled picture wins over the pressed
    // one.
    for (const Case& c : {Case{true, false, kWhite}, Case{true, true, kGreen}, Case{false, false, kBlue},
                          Case{false, true, kBlue}}) {
        SCOPED_TRACE(std::string(c.bright ? "bright" : "not bright") + (c.highlighted ? ", pressed" : ""));
        // The same button serves all the cases, so both flags are set each time and nothing
        // carries over from the case before.
        button->setBright(c.bright);
        button->setHighlighted(c.highlighted);
        draw(button, 20, 20);
        EXPECT_EQ(pixel(10, 10), c.shown);
    }
}

TEST_F(WidgetDrawTest, APressedButtonZoomsItsPictureAboutItsCentre) {
    writeSolidPng("red.png", 20, 20, kRed);
    Button* button = Button::create("red.png");
    button->setAnchorPoint({0, 0});
    button->setPosition(10, 10);
    // The zoom is added to the normal scale: 0.5 draws the 20-pixel picture at 1.5 times its size,
    // 30 pixels. Around the centre at x = 20 that is 5 to 35, which the margin of 10 on each side
    // leaves room for.
    button->setPressedZoom(0.5f);
    draw(button, 40, 40);
    EXPECT_EQ(runs(20, 0, 40), "clear 10, red 20, clear 10");
    button->setHighlighted(true);
    draw(button, 40, 40);
    EXPECT_EQ(runs(20, 0, 40), "clear 5, red 30, clear 5");
    EXPECT_EQ(button->scale(), 1.0f) << "the widget's own scale is left to its owner";
}

TEST_F(WidgetDrawTest, PanelsDrawTheirBackgroundAndClipTheirChildren) {
    writeSolidPng("red.png", 100, 100, kRed);
    Panel* panel = Panel::create();
    panel->setContentSize({20, 20});
    panel->setPosition(10, 10);
    panel->setBackgroundColor({0, 0, 255}, 128);
    draw(panel, 40, 40, {0, 0, 0, 255});
    const Color4B half = pixel(20, 20);
    // Blue at alpha 128 over black gives 255 * 128 / 255 = 128. The target's own alpha is replaced
    // by 255, so only the colour channels are compared.
    EXPECT_EQ(Color4B(half.r, half.g, half.b, 255), Color4B(0, 0, 128, 255)) << "half of the blue over black";
    EXPECT_EQ(pixel(5, 5), Color4B(0, 0, 0, 255));

    ImageView* child = ImageView::create("red.png");
    child->setAnchorPoint({0, 0});
    // Relative to the panel at (10, 10) this puts the child's corner at the target's origin, and
    // its 100 x 100 cover the whole 40 x 40. What is missing once clipping is on has therefore
    // been cut by the panel.
    child->setPosition(-10, -10);
    panel->addChild(child);
    draw(panel, 40, 40);
    EXPECT_EQ(runs(20, 0, 40), "red 40") << "unclipped, the child spills out";
    panel->setClippingEnabled(true);
    draw(panel, 40, 40);
    EXPECT_EQ(runs(20, 0, 40), "clear 10, red 20, clear 10");
    // The panel ends at y = 30, so row 35 checks the cut at the top as row 20 checks it at the
    // sides.
    EXPECT_EQ(runs(35, 0, 40), "clear 40");

    // A picture background is stretched over the panel, above its colour.
    Panel* framed = Panel::create();
    framed->setContentSize({20, 10});
    // Opaque blue under an opaque picture: blue in the row below would mean that the two were
    // drawn in the wrong order.
    framed->setBackgroundColor({0, 0, 255});
    framed->setBackgroundImage("red.png");
    draw(framed, 40, 40);
    EXPECT_EQ(runs(5, 0, 40), "red 20, clear 20");
    // Row 15 lies above the panel's height of 10, so the 100 x 100 picture has been squeezed to
    // the panel rather than drawn at its own size.
    EXPECT_EQ(runs(15, 0, 40), "clear 40");
}

TEST_F(WidgetDrawTest, ATextIsAsLargeAsItsTextUnlessGivenAnArea) {
    engine::Text* text = engine::Text::create("Hi", "", 20);
    const engine::Size shortSize = text->contentSize();
    // Stops the test here, as the comparisons below mean nothing when the text has no measurable
    // width.
    ASSERT_GT(shortSize.width, 0.0f) << "no usable font";
    text->setText("Hi there, a longer line");
    EXPECT_GT(text->contentSize().width, shortSize.width);
    EXPECT_EQ(text->contentSize().height, shortSize.height);

    // From here the area is fixed: the longer text has to wrap inside the 60 points of width
    // instead of widening the widget.
    text->setSizeFromContent(false);
    text->setContentSize({60, 80});
    text->setText("Hi there, a longer line that wraps");
    EXPECT_EQ(text->contentSize(), engine::Size(60, 80));
    EXPECT_GT(text->label()->lineCount(), 1);

    // The text is not set again, so the switch itself has to lift the wrapping width and measure
    // the text anew as one line.
    text->setSizeFromContent(true);
    EXPECT_EQ(text->label()->lineCount(), 1);
    EXPECT_GT(text->contentSize().width, 60.0f);
}

}  // namespace
}  // namespace qztest
