// Rasterising: which pixels a polygon covers, exact texel copies for one-to-one draws (also
// mirrored), bilinear sampling at texel centres, and draws clipped to the target's edges.
#include <limits>

#include "RenderFixtures.h"
#include "engine/nodes/Sprite.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::RenderTarget;
using engine::Sprite;
using rendertest::RenderTest;

using RasterTest = RenderTest;

const Color4B kClear{0, 0, 0, 0};

TEST_F(RasterTest, OneToOneDrawsCopyTexelsExactlyIncludingMirroredOnes) {
    engine::RefPtr<engine::Texture2D> tex = rendertest::texture(9, 7, rendertest::signature);
    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation;
    };
    const Case cases[] = {{"upright", false, false, 0},
                          {"flipped x", true, false, 0},
                          {"flipped y", false, true, 0},
                          {"both", true, true, 0},
                          {"half turn", false, false, 180}};
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(tex.get());
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(5, 3);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        if (c.rotation != 0) {
            sprite->setAnchorPoint({0.5f, 0.5f});
            sprite->setPosition(5 + 4.5f, 3 + 3.5f);
            sprite->setRotation(c.rotation);
        }
        RenderTarget target(20, 12, false);
        rendertest::drawNode(sprite, target);
        const bool mirrorX = c.flipX != (c.rotation != 0);
        const bool mirrorY = c.flipY != (c.rotation != 0);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int u = x - 5, v = y - 3;
                Color4B expected = kClear;
                if (u >= 0 && u < 9 && v >= 0 && v < 7) {
                    // Upright: the texture's row 0 is the sprite's top row.
                    expected = rendertest::signature(mirrorX ? 8 - u : u, mirrorY ? v : 6 - v);
                }
                ASSERT_EQ(target.pixelAt(x, y), expected) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(RasterTest, PixelsArePaintedWhenTheirCentreIsInsideAndSharedEdgesOnce) {
    // Two triangles sharing a diagonal, each adding 100 to red: every covered pixel gets exactly
    // one of them.
    RenderTarget target(16, 16, false);
    engine::Renderer renderer;
    const engine::DrawVertex a[3] = {{{1.3f, 0.7f}, {}}, {{14.6f, 2.2f}, {}}, {{3.1f, 15.4f}, {}}};
    const engine::DrawVertex b[3] = {{{14.6f, 2.2f}, {}}, {{15.2f, 13.9f}, {}}, {{3.1f, 15.4f}, {}}};
    const BlendFunc add{engine::BlendFactor::One, engine::BlendFactor::One};
    renderer.drawTriangle(nullptr, a, {100, 0, 0, 0}, add);
    renderer.drawTriangle(nullptr, b, {100, 0, 0, 0}, add);
    engine::CpuBackend::shared().execute(renderer.commands(), target);
    int covered = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int red = target.pixelAt(x, y).r;
            ASSERT_TRUE(red == 0 || red == 100) << x << "," << y << " got " << red;
            covered += red == 100;
        }
    }
    // Area of the quad is about 168 px; centre sampling covers about as many.
    EXPECT_NEAR(covered, 168, 12);

    // An axis-aligned rectangle on half-pixel edges covers exactly the pixels whose centre it holds.
    RenderTarget box(8, 8, false);
    rendertest::drawRect(box, nullptr, 1.5f, 2.0f, 4.5f, 6.5f, {255, 255, 255, 255}, BlendFunc::replace());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 6;  // centres 1.5 … 3.5, 2.5 … 5.5
            ASSERT_EQ(box.pixelAt(x, y).a, inside ? 255 : 0) << x << "," << y;
        }
    }
}

TEST_F(RasterTest, BilinearSamplesBetweenTexelCentresAndClampsAtEdges) {
    // Texels 0 and 200 side by side, drawn four times wider: pixel centres fall at texel
    // positions 0.125, 0.375, … and mix linearly between the two centres, clamped outside them.
    engine::RefPtr<engine::Texture2D> tex = rendertest::texture(2, 1, [](int x, int) {
        const std::uint8_t v = x == 0 ? 0 : 200;
        return Color4B{v, v, v, 255};
    });
    RenderTarget target(8, 1, false);
    rendertest::drawRect(target, tex.get(), 0, 0, 8, 1, {255, 255, 255, 255}, BlendFunc::replace());
    const int expected[8] = {0, 0, 25, 75, 125, 175, 200, 200};
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(target.pixelAt(x, 0).r, expected[x], 1) << x;
    EXPECT_EQ(target.pixelAt(0, 0).r, 0);
    EXPECT_EQ(target.pixelAt(7, 0).r, 200);

    // Nearest filtering takes the texel under the centre.
    tex->setFilter(engine::Texture2D::Filter::Nearest);
    rendertest::drawRect(target, tex.get(), 0, 0, 8, 1, {255, 255, 255, 255}, BlendFunc::replace());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target.pixelAt(x, 0).r, x < 4 ? 0 : 200) << x;
}

TEST_F(RasterTest, DrawsReachingPastTheTargetAreClippedToIt) {
    engine::RefPtr<engine::Texture2D> tex = rendertest::texture(30, 30, rendertest::signature);
    RenderTarget target(10, 10, false);
    Sprite* sprite = Sprite::createWithTexture(tex.get());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(-12, -15);  // texel (12, 29 − 15) lands on pixel (0, 0)
    rendertest::drawNode(sprite, target);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(target.pixelAt(x, y), rendertest::signature(x + 12, 29 - (y + 15)));
    }
    // Far outside, rotated, huge, degenerate or not finite: nothing drawn, nothing broken.
    RenderTarget untouched(10, 10, false);
    for (float position : {-1e6f, 1e6f}) {
        sprite->setPosition(position, 5);
        rendertest::drawNode(sprite, untouched);
    }
    sprite->setPosition(5, 5);
    sprite->setRotation(33);
    sprite->setScale(0);
    rendertest::drawNode(sprite, untouched);
    sprite->setScale(std::numeric_limits<float>::infinity());
    rendertest::drawNode(sprite, untouched);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) ASSERT_EQ(untouched.pixelAt(x, y), kClear);
    }
}

}  // namespace
