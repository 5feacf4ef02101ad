#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

using engine::Color4B;
using engine::Rect;
using engine::Scale9Sprite;
using qztest::describe;

namespace {

// A 6 x 6 panel with 2-texel caps, at (3, 2) inside a 10 x 10 texture of magenta.
// Corner texels are all different; an edge varies only across its stretching direction; the
// centre is one colour. (px, py) count from the panel's top-left texel.
constexpr int kTexture = 10, kPanelX = 3, kPanelY = 2;
const Rect kPanel(kPanelX, kPanelY, 6, 6);
const Rect kInsets(2, 2, 2, 2);

bool isCap(int p) { return p < 2 || p > 3; }

Color4B panelTexel(int px, int py) {
    if (isCap(px) && isCap(py))
        return {static_cast<std::uint8_t>(40 * px + 5), static_cast<std::uint8_t>(40 * py + 5), 0, 255};
    if (isCap(py)) return {0, 0, static_cast<std::uint8_t>(60 + 30 * py), 255};    // top and bottom edges
    if (isCap(px)) return {static_cast<std::uint8_t>(60 + 30 * px), 100, 0, 255};  // left and right edges
    return {0, 200, 0, 255};
}

// With `rotated`, the panel is stored turned 90° clockwise, as sprite sheets store rotated frames:
// stored texel (column, row) of the region shows picture texel (row, 5 - column).
engine::Texture2D* panelTexture(bool rotated = false) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kTexture; ++y) {
        for (int x = 0; x < kTexture; ++x) {
            const int sx = x - kPanelX, sy = y - kPanelY;
            const bool inside = sx >= 0 && sx < 6 && sy >= 0 && sy < 6;
            const Color4B c = !inside   ? Color4B{255, 0, 255, 255}
                              : rotated ? panelTexel(sy, 5 - sx)
                                        : panelTexel(sx, sy);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture2D::createWithData(rgba.data(), kTexture, kTexture, true);
}

class Scale9SpriteTest : public qztest::DrawTest {
protected:
    Scale9Sprite* panel(float width, float height, const Rect& insets = kInsets) {
        Scale9Sprite* sprite = Scale9Sprite::createWithTexture(panelTexture(), kPanel, insets);
        sprite->setAnchorPoint({0, 0});
        sprite->setContentSize({width, height});
        return sprite;
    }
};

TEST_F(Scale9SpriteTest, StretchingKeepsCornersAndStretchesEdgesOneWay) {
    // 20 x 14 at (2, 3): local x = X - 2, local y = Y - 3; the top cap is local rows 12 and 13.
    Scale9Sprite* sprite = panel(20, 14);
    sprite->setPosition(2, 3);
    engine::RenderTarget& target = draw(sprite, 24, 20);
    EXPECT_EQ(renderer().commands().size(), 9u);
    auto at = [&](int x, int y) { return describe(target.pixelAt(x + 2, y + 3)); };
    auto capRow = [](int y) { return y >= 12 ? 13 - y : 5 - y; };  // local row -> py
    auto capColumn = [](int x) { return x < 2 ? x : x - 14; };     // local column -> px

    for (int y : {0, 1, 12, 13}) {
        for (int x : {0, 1, 18, 19}) {
            EXPECT_EQ(at(x, y), describe(panelTexel(capColumn(x), capRow(y))))
                << "corner pixel " << x << ", " << y;
        }
    }
    // Away from the corners' bilinear reach (columns 6 … 13 of the stretched centre column, rows
    // 4 … 9 of the stretched centre row) edges keep their texels across and repeat them along.
    // Stretched slices are sampled bilinearly, and texture coordinates such as 0.7 are not exact
    // in float, so a neighbouring slice may weigh in by a rounding step.
    auto expectNear = [&](int x, int y, Color4B expected) {
        const Color4B p = target.pixelAt(x + 2, y + 3);
        EXPECT_TRUE(std::abs(p.r - expected.r) <= 1 && std::abs(p.g - expected.g) <= 1 &&
                    std::abs(p.b - expected.b) <= 1 && p.a == 255)
            << describe(p) << " at " << x << ", " << y << " instead of " << describe(expected);
    };
    for (int y : {0, 1, 12, 13}) {
        for (int x = 6; x <= 13; ++x) expectNear(x, y, panelTexel(2, capRow(y)));
    }
    for (int x : {0, 1, 18, 19}) {
        for (int y = 4; y <= 9; ++y) expectNear(x, y, panelTexel(capColumn(x), 2));
    }
    for (int y = 4; y <= 9; ++y) {
        for (int x = 6; x <= 13; ++x) expectNear(x, y, panelTexel(2, 2));
    }
    // Exactly the content rectangle is covered, opaque.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 2 && x < 22 && y >= 3 && y < 17;
            EXPECT_EQ(target.pixelAt(x, y).a, inside ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST_F(Scale9SpriteTest, CornersShrinkInProportionWhenTheContentIsSmallerThanTheCaps) {
    // As large as the caps: the corners alone, texel for texel.
    engine::RenderTarget& exact = draw(panel(4, 4), 4, 4);
    EXPECT_EQ(renderer().commands().size(), 4u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(describe(exact.pixelAt(x, y)),
                      describe(panelTexel(x < 2 ? x : x + 2, y >= 2 ? 3 - y : 5 - y)));
        }
    }
    // Half of that: each corner is one pixel showing the mean of its four texels.
    engine::RenderTarget& half = draw(panel(2, 2), 2, 2);
    EXPECT_EQ(renderer().commands().size(), 4u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const int px = x == 0 ? 0 : 4, py = y == 1 ? 0 : 4;
            const Color4B p = half.pixelAt(x, y);
            EXPECT_NEAR(p.r, (panelTexel(px, py).r + panelTexel(px + 1, py).r) / 2.0, 1) << x << ", " << y;
            EXPECT_NEAR(p.g, (panelTexel(px, py).g + panelTexel(px, py + 1).g) / 2.0, 1) << x << ", " << y;
            EXPECT_EQ(p.b, 0) << "no edge or centre texel shows";
        }
    }
}

TEST_F(Scale9SpriteTest, SlicesDrawnFollowTheInsetsAndTheSize) {
    struct Case {
        Rect insets;
        float width, height;
        std::size_t quads;
    };
    const Case cases[] = {
        {kInsets, 20, 14, 9},          {kInsets, 20, 4, 6},  // no room for the centre row
        {Rect(0, 2, 6, 2), 20, 14, 3},                       // no left or right caps
        {Rect(), 12, 12, 1},                                 // no caps at all
        {kInsets, 0, 10, 0},
    };
    for (const Case& c : cases) {
        draw(panel(c.width, c.height, c.insets), 24, 16);
        EXPECT_EQ(renderer().commands().size(), c.quads) << c.width << " x " << c.height;
    }

    // Without caps the whole source rectangle stretches over the content.
    draw(panel(12, 12, Rect()), 12, 12);
    const engine::DrawCommand& quad = renderer().commands().at(0);
    EXPECT_FLOAT_EQ(quad.vertices[0].texCoord.x, 0.3f);  // bottom-left: the panel's bottom-left texel corner
    EXPECT_FLOAT_EQ(quad.vertices[0].texCoord.y, 0.8f);
    EXPECT_FLOAT_EQ(quad.vertices[2].texCoord.x, 0.9f);
    EXPECT_FLOAT_EQ(quad.vertices[2].texCoord.y, 0.2f);
    EXPECT_EQ(quad.vertices[2].position, (engine::Vec2{12, 12}));
}

TEST_F(Scale9SpriteTest, ARotatedSheetFrameIsSlicedAsTheUprightPicture) {
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(panelTexture(true), kPanel, true, {}, {6, 6}), "qz-panel-rotated");
    Scale9Sprite* rotated = Scale9Sprite::createWithSpriteFrameName("qz-panel-rotated", kInsets);
    EXPECT_EQ(rotated->contentSize(), (engine::Size{6, 6}));
    rotated->setAnchorPoint({0, 0});
    rotated->setContentSize({20, 14});
    engine::RenderTarget& fromFrame = draw(rotated, 20, 14);
    std::vector<Color4B> got;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 20; ++x) got.push_back(fromFrame.pixelAt(x, y));
    }
    // Where stretched slices blend into their neighbours the rotated draw samples along both axes,
    // which rounds a little differently; a wrong slice or turn would be off by far more.
    engine::RenderTarget& upright = draw(panel(20, 14), 20, 14);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 20; ++x) {
            const Color4B a = got[y * 20 + x], b = upright.pixelAt(x, y);
            EXPECT_TRUE(std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3 &&
                        a.a == b.a)
                << describe(a) << " instead of " << describe(b) << " at " << x << ", " << y;
        }
    }
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("qz-panel-rotated");
}

TEST_F(Scale9SpriteTest, OpacityAppliesToThePanelAndCascadesToItsText) {
    const std::uint8_t grey[4 * 4 * 4] = {};
    std::vector<std::uint8_t> texels(sizeof grey);
    for (std::size_t i = 0; i < texels.size(); i += 4)
        texels[i] = texels[i + 1] = texels[i + 2] = 50, texels[i + 3] = 255;
    Scale9Sprite* sprite = Scale9Sprite::createWithTexture(
        engine::Texture2D::createWithData(texels.data(), 4, 4, true), Rect(0, 0, 4, 4), Rect(1, 1, 2, 2));
    sprite->setAnchorPoint({0, 0});
    sprite->setContentSize({100, 40});
    sprite->addChild(engine::Label::createWithSystemFont("Hi", "", 24));
    sprite->children()[0]->setPosition(50, 20);

    sprite->setOpacity(128);
    engine::RenderTarget& faded = draw(sprite, 100, 40);
    EXPECT_EQ(describe(faded.pixelAt(5, 5)), describe({25, 25, 25, 128}));
    EXPECT_LE(inkBox().y1, 40);

    sprite->setOpacity(0);
    draw(sprite, 100, 40);
    EXPECT_TRUE(inkBox().empty()) << "the label fades with its panel";
}

TEST_F(Scale9SpriteTest, AMissingImageOrFrameGivesAnEmptySpriteThatDrawsNothing) {
    engine::setLogToStderr(false);
    engine::setLogCapture(true);
    for (bool fromFrame : {false, true}) {
        engine::clearCapturedLog();
        Scale9Sprite* sprite =
            fromFrame ? Scale9Sprite::createWithSpriteFrameName("qz-no-such-panel", Rect(20, 20, 20, 20))
                      : Scale9Sprite::create("qz-no-such-panel.png", Rect(20, 20, 20, 20));
        ASSERT_NE(sprite, nullptr);
        bool said = false;
        for (const std::string& line : engine::capturedLogLines())
            said = said || line.find("qz-no-such-panel") != std::string::npos;
        EXPECT_TRUE(said) << fromFrame;
        EXPECT_EQ(sprite->texture(), nullptr);
        sprite->setContentSize({350, 100});
        draw(sprite, 8, 8);
        EXPECT_TRUE(renderer().empty());
    }
    engine::setLogCapture(false);
    engine::setLogToStderr(true);
}

}  // namespace
