// Blending: every pair of GL-style factors, per channel with alpha, on 8-bit values rounded to
// nearest, checked against a floating-point reference on every drawing path (exact copy, bilinear,
// solid), plus the colour and opacity rules of sprites and the game's eraser.
#include <cmath>
#include <random>

#include "RenderFixtures.h"
#include "engine/nodes/Sprite.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Color4B;
using engine::RenderTarget;
using rendertest::RenderTest;

int channel(Color4B c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

double factor(BlendFactor f, Color4B s, Color4B d, int i) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 1;
        case BlendFactor::SrcColor:
            return channel(s, i) / 255.0;
        case BlendFactor::OneMinusSrcColor:
            return 1 - channel(s, i) / 255.0;
        case BlendFactor::SrcAlpha:
            return s.a / 255.0;
        case BlendFactor::OneMinusSrcAlpha:
            return 1 - s.a / 255.0;
        case BlendFactor::DstColor:
            return channel(d, i) / 255.0;
        case BlendFactor::OneMinusDstColor:
            return 1 - channel(d, i) / 255.0;
        case BlendFactor::DstAlpha:
            return d.a / 255.0;
        case BlendFactor::OneMinusDstAlpha:
            return 1 - d.a / 255.0;
    }
    return 0;
}

// What GL computes on an 8-bit target: the blend in real numbers, clamped, rounded to nearest.
Color4B reference(BlendFunc blend, Color4B s, Color4B d) {
    std::uint8_t out[4];
    for (int i = 0; i < 4; ++i) {
        const double v =
            channel(s, i) * factor(blend.src, s, d, i) + channel(d, i) * factor(blend.dst, s, d, i);
        out[i] = static_cast<std::uint8_t>(std::lround(std::min(255.0, v)));
    }
    return {out[0], out[1], out[2], out[3]};
}

Color4B modulated(Color4B texel, Color4B colour) {
    auto mul = [](int a, int b) { return static_cast<std::uint8_t>(std::lround(a * b / 255.0)); };
    return {mul(texel.r, colour.r), mul(texel.g, colour.g), mul(texel.b, colour.b), mul(texel.a, colour.a)};
}

constexpr BlendFactor kFactors[] = {BlendFactor::Zero,     BlendFactor::One,
                                    BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                    BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                    BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
                                    BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha};

using BlendTest = RenderTest;

TEST_F(BlendTest, EveryFactorPairMatchesTheReferenceOnEveryPath) {
    constexpr int kPixels = 96;
    std::mt19937 random(7);
    auto any = [&]() { return static_cast<std::uint8_t>(random() & 0xff); };
    std::vector<Color4B> sources(kPixels), targets(kPixels);
    for (int i = 0; i < kPixels; ++i) {
        sources[i] = {any(), any(), any(), any()};
        targets[i] = {any(), any(), any(), any()};
    }
    // The extremes that expose clamping and off-by-one rounding.
    sources[0] = {255, 255, 255, 255}, targets[0] = {255, 255, 255, 255};
    sources[1] = {0, 0, 0, 0}, targets[1] = {255, 128, 1, 0};
    sources[2] = {128, 64, 255, 128}, targets[2] = {127, 255, 0, 200};

    // Source texels one per pixel (exact copy), and the same doubled in both directions drawn at
    // half size, so bilinear sampling lands between two equal texels and must give them exactly.
    engine::RefPtr<engine::Texture2D> single =
        rendertest::texture(kPixels, 1, [&](int x, int) { return sources[x]; });
    engine::RefPtr<engine::Texture2D> doubled =
        rendertest::texture(2 * kPixels, 2, [&](int x, int) { return sources[x / 2]; });
    const Color4B white{255, 255, 255, 255};
    const Color4B tint{255, 140, 30, 200};

    struct Path {
        const char* name;
        const engine::Texture2D* texture;
        Color4B colour;
    };
    const Path paths[] = {{"copy", single.get(), white},
                          {"tinted copy", single.get(), tint},
                          {"bilinear", doubled.get(), white},
                          {"tinted bilinear", doubled.get(), tint}};
    for (const Path& path : paths) {
        for (BlendFactor src : kFactors) {
            for (BlendFactor dst : kFactors) {
                const BlendFunc blend{src, dst};
                RenderTarget target(kPixels, 1, false);
                for (int i = 0; i < kPixels; ++i) target.pixels()[i] = rendertest::pack(targets[i]);
                rendertest::drawRect(target, path.texture, 0, 0, kPixels, 1, path.colour, blend);
                for (int i = 0; i < kPixels; ++i) {
                    const Color4B s = modulated(sources[i], path.colour);
                    ASSERT_EQ(target.pixelAt(i, 0), reference(blend, s, targets[i]))
                        << path.name << " factors " << int(src) << "," << int(dst) << " pixel " << i;
                }
            }
        }
    }
}

TEST_F(BlendTest, SolidQuadsBlendTheirColour) {
    // Translucent, and opaque (which the alpha blends turn into a plain fill).
    const Color4B under{40, 250, 70, 255};
    for (const Color4B colour : {Color4B{200, 10, 99, 130}, Color4B{200, 10, 99, 255}}) {
        for (BlendFactor src : kFactors) {
            for (BlendFactor dst : kFactors) {
                RenderTarget target(3, 2, false);
                target.clear(under);
                rendertest::drawRect(target, nullptr, 0, 0, 3, 2, colour, {src, dst});
                ASSERT_EQ(target.pixelAt(2, 1), reference({src, dst}, colour, under))
                    << int(colour.a) << ": " << int(src) << "," << int(dst);
            }
        }
    }
}

TEST_F(BlendTest, EraserRemovesCoverageInProportionToTheStampsAlpha) {
    // Premultiplied canvas content under an eraser stamp whose alpha falls 255, 128, 0.
    const Color4B canvas{100, 50, 25, 128};
    engine::RefPtr<engine::Texture2D> stamp = rendertest::texture(3, 1, [](int x, int) {
        const std::uint8_t a[3] = {255, 128, 0};
        return Color4B{a[x], a[x], a[x], a[x]};
    });
    RenderTarget target(3, 1, false);
    target.clear(canvas);
    rendertest::drawRect(target, stamp.get(), 0, 0, 3, 1, {255, 255, 255, 255}, BlendFunc::erase());
    EXPECT_EQ(target.pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(target.pixelAt(1, 0), (Color4B{50, 25, 12, 64}));  // each · 127 / 255, rounded
    EXPECT_EQ(target.pixelAt(2, 0), canvas);
}

TEST_F(BlendTest, PremultipliedOverComposesColourAndAlpha) {
    // Half-transparent red over opaque blue: premultiplied (128, 0, 0, 128) with (one, 1 − src α)
    // gives the same colour as straight (255, 0, 0, 128) with (src α, 1 − src α), but only the
    // premultiplied form keeps the target opaque; the straight one scales alpha by itself too.
    const Color4B blue{0, 0, 255, 255};
    RenderTarget premultiplied(1, 1, false), straight(1, 1, false);
    premultiplied.clear(blue);
    straight.clear(blue);
    rendertest::drawRect(premultiplied, nullptr, 0, 0, 1, 1, {128, 0, 0, 128}, BlendFunc::premultiplied());
    rendertest::drawRect(straight, nullptr, 0, 0, 1, 1, {255, 0, 0, 128}, BlendFunc::straight());
    EXPECT_EQ(premultiplied.pixelAt(0, 0), (Color4B{128, 0, 127, 255}));
    EXPECT_EQ(straight.pixelAt(0, 0), (Color4B{128, 0, 127, 191}));
}

TEST_F(BlendTest, SpriteColourAndOpacityFollowTheTexturesAlphaForm) {
    const Color4B texel{200, 100, 50, 255};
    const engine::Color3B tint{255, 128, 0};
    for (bool premultiplied : {true, false}) {
        engine::RefPtr<engine::Texture2D> tex = rendertest::texture(
            2, 2, [&](int, int) { return texel; }, premultiplied);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(tex.get());
        sprite->setAnchorPoint({0, 0});
        sprite->setColor(tint);
        sprite->setOpacity(102);
        EXPECT_EQ(sprite->blendFunc(), premultiplied ? BlendFunc::premultiplied() : BlendFunc::straight());
        RenderTarget target(2, 2, false);
        rendertest::drawNode(sprite, target);
        // The colour multiplies the texels; opacity scales alpha, and the colours as well when
        // they are premultiplied (the premultiplied blend takes them as they are, the straight
        // blend scales them by alpha, and on a clear target also alpha by itself).
        const Color4B expected = premultiplied ? Color4B{80, 20, 0, 102} : Color4B{80, 20, 0, 41};
        EXPECT_EQ(target.pixelAt(1, 1), expected) << (premultiplied ? "premultiplied" : "straight");
        sprite->setBlendFunc(BlendFunc::additive());
        EXPECT_EQ(sprite->blendFunc(), BlendFunc::additive());
    }
}

}  // namespace
