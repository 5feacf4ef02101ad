// Clipping: the stencil marks the plane where its sampled alpha exceeds the threshold (checked
// on a soft-edged stencil at 0.5, copied and sampled), content shows only there (or only
// outside, inverted), nested clips intersect, the plane is clean again afterwards, and a target
// without a plane draws unclipped with a log line.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "RenderFixtures.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Renderer.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::RenderTarget;
using engine::Sprite;
using rendertest::RenderTest;

using ClippingTest = RenderTest;

const Color4B kRed{255, 0, 0, 255};
const Color4B kClear{0, 0, 0, 0};

// A 16 × 4 stencil whose alpha ramps left to right: column x has alpha 120 + x (120 … 135).
engine::RefPtr<engine::Texture2D> rampTexture() {
    return rendertest::texture(16, 4, [](int x, int) {
        const auto a = static_cast<std::uint8_t>(120 + x);
        return Color4B{a, a, a, a};
    });
}

Sprite* placedAtOrigin(engine::Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

bool planeIsClear(const RenderTarget& target) {
    for (int i = 0; i < target.width() * target.height(); ++i) {
        if (target.stencil()[i] != 0) return false;
    }
    return true;
}

TEST_F(ClippingTest, ContentShowsWhereTheStencilAlphaExceedsTheThreshold) {
    engine::RefPtr<engine::Texture2D> ramp = rampTexture();
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(8, 2, [](int, int) { return kRed; });
    for (bool inverted : {false, true}) {
        ClippingNode* clip = ClippingNode::create(placedAtOrigin(ramp.get()));
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(inverted);
        Sprite* content = placedAtOrigin(red.get());
        content->setScale(2);  // sampled, not copied: the clipped path of scaled sprites
        clip->addChild(content);
        RenderTarget target(16, 4, true);
        rendertest::drawNode(clip, target);
        for (int x = 0; x < 16; ++x) {
            // alpha / 255 > 0.5 from alpha 128 on, i.e. column 8.
            const bool marked = 120 + x >= 128;
            EXPECT_EQ(target.pixelAt(x, 2), marked != inverted ? kRed : kClear)
                << (inverted ? "inverted " : "") << "column " << x;
        }
        EXPECT_TRUE(planeIsClear(target));
    }
}

TEST_F(ClippingTest, DefaultThresholdMarksWhereverTheStencilDraws) {
    // A fully transparent stencil still marks its whole rectangle when no alpha test applies.
    engine::RefPtr<engine::Texture2D> clear = rendertest::texture(4, 4, [](int, int) { return kClear; });
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(16, 4, [](int, int) { return kRed; });
    Sprite* stencil = placedAtOrigin(clear.get());
    stencil->setPosition(6, 0);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(placedAtOrigin(red.get()));
    RenderTarget target(16, 4, true);
    rendertest::drawNode(clip, target);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(target.pixelAt(x, 1), x >= 6 && x < 10 ? kRed : kClear) << x;

    // No visible stencil: nothing shows, or everything when inverted.
    stencil->setVisible(false);
    RenderTarget hidden(16, 4, true);
    rendertest::drawNode(clip, hidden);
    EXPECT_EQ(hidden.pixelAt(3, 1), kClear);
    clip->setInverted(true);
    rendertest::drawNode(clip, hidden);
    EXPECT_EQ(hidden.pixelAt(3, 1), kRed);
}

TEST_F(ClippingTest, NestedClipsIntersectAndSiblingsAfterwardsAreUnclipped) {
    engine::RefPtr<engine::Texture2D> opaque = rendertest::texture(8, 8, [](int, int) {
        return Color4B{255, 255, 255, 255};
    });
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(16, 16, [](int, int) { return kRed; });
    Sprite* left = placedAtOrigin(opaque.get());  // columns 0 … 7
    Sprite* lower = placedAtOrigin(opaque.get());
    lower->setScale(2, 0.5f);  // rows 0 … 3, all columns
    ClippingNode* outer = ClippingNode::create(left);
    ClippingNode* inner = ClippingNode::create(lower);
    inner->addChild(placedAtOrigin(red.get()));
    outer->addChild(inner);
    engine::Node* root = engine::Node::create();
    root->addChild(outer);
    Sprite* sibling = placedAtOrigin(red.get());
    sibling->setPosition(0, 12);
    root->addChild(sibling);

    RenderTarget target(16, 16, true);
    rendertest::drawNode(root, target);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(target.pixelAt(x, y), x < 8 && y < 4 ? kRed : kClear) << x << "," << y;
        }
    }
    EXPECT_EQ(target.pixelAt(15, 13), kRed);
    EXPECT_TRUE(planeIsClear(target));
}

TEST_F(ClippingTest, ClippingIntoARenderTextureUsesItsStencilPlane) {
    // The game's set-up: the stencil shows a piece's render texture (flipped like its display
    // sprite), the clipped child is a stroke render texture.
    engine::RenderTexture* piece = engine::RenderTexture::create(16, 4);
    piece->sprite()->texture()->updateWithData(rendertest::pixels(16, 4,
                                                                  [](int x, int) {
                                                                      const auto a =
                                                                          static_cast<std::uint8_t>(120 + x);
                                                                      return Color4B{a, a, a, a};
                                                                  })
                                                   .data(),
                                               0, 0, 16, 4);
    Sprite* stencil = Sprite::createWithTexture(piece->sprite()->texture());
    stencil->setFlippedY(true);
    stencil->setPosition(8, 2);
    engine::RenderTexture* strokes = engine::RenderTexture::create(16, 4);
    strokes->clear(1, 0, 0, 1);
    strokes->setPosition(8, 2);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(strokes);

    engine::RenderTexture* withPlane = engine::RenderTexture::create(16, 4, true);
    withPlane->begin();
    withPlane->visitNode(clip);
    withPlane->end();
    for (int x = 0; x < 16; ++x) EXPECT_EQ(withPlane->target().pixelAt(x, 0), x >= 8 ? kRed : kClear) << x;

    engine::RenderTexture* withoutPlane = engine::RenderTexture::create(16, 4);
    withoutPlane->begin();
    withoutPlane->visitNode(clip);
    withoutPlane->end();
    EXPECT_EQ(withoutPlane->target().pixelAt(0, 0), kRed);
    EXPECT_EQ(logged("RENDER:"), 1);
}

TEST_F(ClippingTest, ASampledStencilMarksWhereItsSampledAlphaExceedsTheThreshold) {
    // Scaled and faded, upright or turned, so the stencil is sampled bilinearly and its alpha
    // multiplied: the plane must be set exactly where the same sprite drawn as colour shows alpha
    // above 127.
    engine::RefPtr<engine::Texture2D> soft = rendertest::texture(24, 24, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
        const auto a = static_cast<std::uint8_t>(std::clamp(255.0 - d * 20, 0.0, 255.0));
        return Color4B{a, a, a, a};
    });
    for (float rotation : {0.0f, 30.0f}) {
        Sprite* stencil = Sprite::createWithTexture(soft.get());
        stencil->setPosition(32.3f, 30.6f);
        stencil->setRotation(rotation);
        stencil->setScale(2.3f);
        stencil->setOpacity(200);

        engine::Renderer recorded;
        recorded.beginClipStencil(0.5f, false);
        stencil->visit(recorded, engine::AffineTransform::identity());
        recorded.beginClipContent();
        recorded.endClip();
        ASSERT_EQ(recorded.commands().size(), 2u);
        const std::vector<engine::DrawCommand> write(recorded.commands().begin(),
                                                     recorded.commands().begin() + 1);
        recorded.clear();
        RenderTarget plane(64, 60, true);
        engine::CpuBackend::shared().execute(write, plane);

        RenderTarget colour(64, 60, false);
        colour.clear(kClear);
        rendertest::drawNode(stencil, colour);
        int marked = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool expected = colour.pixelAt(x, y).a > 127;
                marked += expected;
                ASSERT_EQ(plane.stencil()[y * 64 + x] != 0, expected)
                    << "turned " << rotation << ": " << x << "," << y;
            }
        }
        EXPECT_GT(marked, 100) << rotation;
        EXPECT_LT(marked, 64 * 60 / 2) << rotation;
    }
}

// The bits a stencil set are remembered while its draw and texture stay as they were: drawn into
// one target frame after frame (as the screen is), unchanged, in bands, moved, and with its
// texture redrawn, every frame equals the same scene drawn afresh into a new target.
TEST_F(ClippingTest, AnUnchangedStencilClipsAsDrawnAfreshFrameAfterFrame) {
    // A soft disc (alpha falling from the centre), turned, so thresholding the samples matters.
    engine::RefPtr<engine::Texture2D> disc = rendertest::texture(24, 24, [](int x, int row) {
        const float d = std::hypot(x - 11.5f, row - 11.5f);
        const auto a = static_cast<std::uint8_t>(std::clamp(255.0f - d * 20, 0.0f, 255.0f));
        return Color4B{a, a, a, a};
    });
    engine::RefPtr<engine::Texture2D> pattern = rendertest::texture(40, 30, rendertest::signature);
    Sprite* stencil = Sprite::createWithTexture(disc.get());
    stencil->setPosition(20, 15);
    stencil->setRotation(30);
    stencil->setScale(1.3f);
    ClippingNode* outer = ClippingNode::create(stencil);
    outer->setAlphaThreshold(0.5f);
    outer->addChild(placedAtOrigin(pattern.get()));
    // A second, nested clip: the inner bit is tested together with the outer one.
    Sprite* innerStencil = Sprite::createWithTexture(disc.get());
    innerStencil->setPosition(26, 12);
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->setAlphaThreshold(0.3f);
    inner->setInverted(true);
    Sprite* innerContent = placedAtOrigin(pattern.get());
    innerContent->setColor({40, 200, 90});
    inner->addChild(innerContent);
    outer->addChild(inner);
    engine::RefPtr<ClippingNode> scene = outer;

    auto pixelsOf = [](const RenderTarget& target) {
        return std::vector<std::uint32_t>(target.pixels(), target.pixels() + target.width() * target.height());
    };
    RenderTarget screen(40, 30, true);
    struct Frame {
        const char* what;
        std::function<void()> change;
        bool inBands;
    };
    const auto same = [] {};
    const Frame frames[] = {
        {"first", same, false},
        {"unchanged, seen again", same, false},
        {"unchanged, remembered", same, false},
        {"unchanged, remembered, in two bands", same, true},
        {"moved", [&] { stencil->setPosition(18, 16); }, false},
        {"moved, seen again in two bands", same, true},
        {"moved, seen again whole", same, false},
        {"moved, remembered, in two bands", same, true},
        {"texture redrawn",
         [&] {
             const std::vector<std::uint8_t> hole(8 * 8 * 4, 0);
             disc->updateWithData(hole.data(), 8, 8, 8, 8);
         },
         false},
        {"texture redrawn, seen again", same, false},
        {"texture redrawn, remembered", same, false},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.change();
        RenderTarget fresh(40, 30, true);
        rendertest::drawNode(scene.get(), fresh);

        screen.clear(kClear);
        engine::Renderer renderer;
        scene->visit(renderer, engine::AffineTransform::identity());
        if (frame.inBands) {
            for (engine::PixelRect band : {engine::PixelRect{0, 0, 40, 13}, engine::PixelRect{0, 13, 40, 30}}) {
                engine::CpuBackend::shared().execute(renderer.commands(), screen, band);
            }
        } else {
            engine::CpuBackend::shared().execute(renderer.commands(), screen);
        }
        EXPECT_EQ(pixelsOf(screen), pixelsOf(fresh));
        EXPECT_TRUE(planeIsClear(screen));
    }
}

}  // namespace
