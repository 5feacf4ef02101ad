/*
 * Draws solid-colour layers into small targets and reads single pixels back, first for the area
 * covered and then for the colour that opacity and blending produce. The first test fixes the
 * geometry with opaque colours, and the second runs a table of colour, opacity, blend and
 * background against hand-computed results.
 */
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/nodes/LayerColor.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::LayerColor;

namespace {

class LayerColorTest : public qztest::DrawTest {};

TEST_F(LayerColorTest, FillsItsContentRectangleOnly) {
    // Must come before create(): a layer made without a size takes the design resolution.
    engine::Director::instance().setDesignResolution({40, 30});
    LayerColor* screen = LayerColor::create({10, 20, 30, 255});
    EXPECT_EQ(screen->contentSize(), (engine::Size{40, 30}));
    EXPECT_EQ(screen->anchorPoint(), (engine::Vec2{0, 0}));
    engine::RenderTarget& full = draw(screen, 40, 30);
    EXPECT_EQ(qztest::describe(full.pixelAt(0, 0)), qztest::describe({10, 20, 30, 255}));
    EXPECT_EQ(qztest::describe(full.pixelAt(39, 29)), qztest::describe({10, 20, 30, 255}));

    LayerColor* patch = LayerColor::create({255, 0, 0, 255}, 10, 6);
    patch->setPosition(3, 2);
    engine::RenderTarget& target = draw(patch, 20, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The rectangle is half open: 10 by 6 placed at (3, 2) covers x from 3 to 12 and y
            // from 2 to 7.
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 8;
            EXPECT_EQ(target.pixelAt(x, y).a, inside ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST_F(LayerColorTest, ColourOpacityAndBlendCombineWithTheTarget) {
    struct Case {
        const char* name;
        Color4B color;
        int opacity;  // set after creation, as a fade does; -1 keeps the colour's alpha
        BlendFunc blend;
        Color4B background;
        Color4B expected;
    };
    const Color4B white{255, 255, 255, 255};
    // Straight blending weighs alpha like the colours, so the result can be less opaque than its
    // background. At alpha 128 over white, red is 255 * 127 / 255 = 127 and alpha is 128 * 128 /
    // 255 + 127, about 191. At 64 over black, alpha is 16 + 191 = 207. Additive alpha stops at
    // 255, and replace writes the colour unmultiplied.
    const Case cases[] = {
        {"opaque", {255, 0, 0, 255}, -1, BlendFunc::straight(), {0, 0, 0, 0}, {255, 0, 0, 255}},
        {"half alpha over white", {0, 0, 255, 128}, -1, BlendFunc::straight(), white, {127, 127, 255, 191}},
        {"faded to a quarter over black",
         {255, 255, 255, 255},
         64,
         BlendFunc::straight(),
         {0, 0, 0, 255},
         {64, 64, 64, 207}},
        {"additive", {100, 0, 0, 255}, -1, BlendFunc::additive(), {100, 50, 0, 255}, {200, 50, 0, 255}},
        {"replace", {10, 20, 30, 40}, -1, BlendFunc::replace(), white, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        LayerColor* layer = LayerColor::create(c.color, 4, 4);
        if (c.opacity >= 0) layer->setOpacity(static_cast<std::uint8_t>(c.opacity));
        layer->setBlendFunc(c.blend);
        const Color4B p = draw(layer, 4, 4, c.background).pixelAt(1, 1);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.name;
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.name;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.name;
        EXPECT_NEAR(p.a, c.expected.a, 1) << c.name;
    }
}

}  // namespace
