// The GL backend draws what the CPU backend draws: scenes of every kind of draw the game makes,
// each drawn by both into the same starting picture and compared pixel by pixel (at most 2 levels
// a channel, except on pixels on an edge or at a clip's threshold, which are counted).
#include <cstdio>
#include <functional>

#include "GlFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTarget.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Color4B;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;

// Every scene is laid out for this size: the blend grid's last sprite, for one, is placed at 10 +
// 9 × 19 = 181 across and 8 + 9 × 14 = 134 up. It also sets how much a scene has to draw, 200 ×
// 150 / 50 = 600 pixels, so a change here moves both.
constexpr int kWidth = 200, kHeight = 150;

// The caller gets a raw pointer and has to place it at once: under a parent, as a clip's stencil,
// or in a RefPtr when no node takes it.
Sprite* spriteOf(engine::Texture2D* texture, Vec2 position, float rotation = 0, float scaleX = 1, float scaleY = 1) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    sprite->setRotation(rotation);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return sprite;
}

engine::ClippingNode* clipOf(Node* stencil, float threshold, bool inverted) {
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    return clip;
}

// `name` labels both the failure trace and the printed summary. `build` gets an empty root, so a
// scene can't depend on what another one left behind.
struct Scene {
    const char* name;
    // Adds the scene's nodes to the root (textures are kept alive by the nodes).
    std::function<void(Node* root)> build;
};

// The table holds only functions, built before any test runs; textures and nodes are made when the
// test calls `build`, by which time the fixture has set up the engine and the GL context.
const Scene kScenes[] = {
    {"every blend factor pair",
     [](Node* root) {
         // Both loops below count to 10 because there are ten factors here, giving 100 pairs.
         // Another factor needs new loop bounds and a tighter grid to stay inside the target.
         static const BlendFactor factors[] = {
             BlendFactor::Zero,     BlendFactor::One,      BlendFactor::SrcColor,         BlendFactor::OneMinusSrcColor,
             BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
             BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha};
         RefPtr<engine::Texture2D> disc = gltest::softDisc(16);
         for (int s = 0; s < 10; ++s) {
             for (int d = 0; d < 10; ++d) {
                 // The disc is drawn 16 × 1.1 = 17.6 wide and 16 × 0.8 = 12.8 high on a grid of 19
                 // by 14, so neighbours don't overlap and each pair blends with the plain
                 // background alone.
                 Sprite* sprite = spriteOf(disc.get(), {10.0f + s * 19, 8.0f + d * 14}, 0, 1.1f, 0.8f);
                 sprite->setBlendFunc({factors[s], factors[d]});
                 sprite->setColor({230, 160, 90});
                 sprite->setOpacity(200);
                 root->addChild(sprite);
             }
         }
     }},
    {"rotated, scaled, mirrored and exact sprites",
     [](Node* root) {
         RefPtr<engine::Texture2D> picture = gltest::signature();
         root->addChild(spriteOf(picture.get(), {40.3f, 40.7f}, 33, 2.3f, 1.7f));
         root->addChild(spriteOf(picture.get(), {130, 40}, 0, 0.55f, 0.7f));
         // A negative scale turns the quad's corner order round, so a backend that dropped quads
         // by their winding would lose this sprite.
         Sprite* mirrored = spriteOf(picture.get(), {150, 110}, 0, -1, 1);
         root->addChild(mirrored);
         root->addChild(spriteOf(picture.get(), {60, 110}));  // one texel a pixel: copied exactly
         RefPtr<engine::Texture2D> blocky = gltest::signature(8, 8);
         // With nearest filtering the 8 × 8 texels become solid blocks 3.3 pixels wide, so a wrong
         // choice of texel shows as a wrong colour instead of a slight blur.
         blocky->setFilter(engine::Texture2D::Filter::Nearest);
         root->addChild(spriteOf(blocky.get(), {100, 110}, -20, 3.3f, 3.3f));
         Sprite* straight = spriteOf(gltest::softDisc().get(), {100, 70}, 71, 2.1f, 2.1f);
         // The disc's texels are premultiplied, but this blend is the straight one: the scene asks
         // only that both backends agree, not that the result looks natural.
         straight->setBlendFunc(BlendFunc::straight());
         root->addChild(straight);
     }},
    {"nine-slice and colour layers",
     [](Node* root) {
         engine::LayerColor* layer = engine::LayerColor::create({20, 120, 200, 255}, 90, 60);
         layer->setPosition({5, 5});
         root->addChild(layer);
         // Partly transparent black over the layer added before it, so blending onto freshly drawn
         // pixels is compared too.
         engine::LayerColor* fade = engine::LayerColor::create({0, 0, 0, 110}, 200, 40);
         fade->setPosition({0, 50});
         root->addChild(fade);
         RefPtr<engine::Texture2D> panel = gltest::softDisc(24);
         // The 24-texel panel is cut into 8 + 8 + 8 each way. At 130 × 57 the corners keep their 8
         // units and the middle stretches to 114 × 41.
         engine::Scale9Sprite* nine =
             engine::Scale9Sprite::createWithTexture(panel.get(), {0, 0, 24, 24}, {8, 8, 8, 8});
         nine->setContentSize({130, 57});
         nine->setPosition({110, 95});
         root->addChild(nine);
     }},
    {"labels",
     [](Node* root) {
         engine::Label* label = engine::Label::createWithSystemFont("Draw me 123", "DejaVu Sans", 26);
         label->setPosition({100, 100});
         label->setTextColor({250, 200, 40, 255});
         root->addChild(label);
         engine::Label* turned = engine::Label::createWithSystemFont("abc", "DejaVu Sans", 19);
         turned->setPosition({70, 40});
         turned->setRotation(-15);
         root->addChild(turned);
     }},
    {"particles",
     [](Node* root) {
         engine::ParticleDescription d;
         d.maxParticles = 120;
         d.emissionRate = 400;
         d.lifespan = 1.0f;
         d.speed = 70;
         d.angleVariance = 180;
         d.startSize = 9, d.startSizeVariance = 5;
         d.startSpinVariance = 180;
         d.startColor = {1.0f, 0.6f, 0.2f, 1.0f};
         d.startColorVariance = {0.3f, 0.3f, 0.3f, 0.2f};
         d.endColor = {0.2f, 0.4f, 1.0f, 0.3f};
         d.blend = BlendFunc::additive();
         engine::ParticleSystem* system = engine::ParticleSystem::createWithDescription(d, gltest::softDisc().get());
         // A fixed seed gives the same particles on each run, so a mismatch can be reproduced.
         system->setSeed(7);
         system->setPosition({100, 75});
         root->addChild(system);
         // No frames run in this test, so the system is stepped by hand. Twenty steps make a third
         // of a second, in which 400 a second comes to about 133 particles, enough to reach the
         // limit of 120.
         for (int i = 0; i < 20; ++i) system->update(1.0f / 60);
     }},
    {"clipping at a threshold, inverted and nested",
     [](Node* root) {
         RefPtr<engine::Texture2D> disc = gltest::softDisc();
         RefPtr<engine::Texture2D> picture = gltest::signature();
         engine::ClippingNode* half = clipOf(spriteOf(disc.get(), {50, 75}, 20, 2.6f, 3.1f), 0.5f, false);
         // At 96 × 128 the picture is larger than the 83 × 99 stencil, so the visible outline
         // comes from the stencil's alpha and not from the picture's own edge.
         half->addChild(spriteOf(picture.get(), {50, 75}, 10, 4, 8));
         root->addChild(half);
         engine::ClippingNode* outside = clipOf(spriteOf(disc.get(), {150, 45}, 0, 2.2f, 2.2f), 0.3f, true);
         outside->addChild(spriteOf(picture.get(), {150, 45}, 0, 3.5f, 5));
         root->addChild(outside);
         // No texel's alpha can be above 1.0, so this outer clip checks that both backends treat
         // the end of the range alike, while the inverted one inside it has to combine with it.
         engine::ClippingNode* outer = clipOf(spriteOf(disc.get(), {150, 110}, 0, 2.8f, 2.0f), 1.0f, false);
         engine::ClippingNode* inner = clipOf(spriteOf(disc.get(), {165, 110}, 45, 1.4f, 1.4f), 0.2f, true);
         inner->addChild(spriteOf(picture.get(), {150, 110}, -5, 3.5f, 3.5f));
         outer->addChild(inner);
         root->addChild(outer);
     }},
    {"a render texture drawn into and shown",
     [](Node* root) {
         engine::RenderTexture* canvas = engine::RenderTexture::create(64, 48, true);
         RefPtr<engine::Texture2D> disc = gltest::softDisc(12);
         canvas->beginWithClear(1, 1, 1, 1);
         for (int i = 0; i < 12; ++i) {
             // No parent takes the stamps, so a RefPtr holds each one while it is visited. The
             // texture they share is held until after `end()`.
             RefPtr<Sprite> stamp = spriteOf(disc.get(), {6.0f + i * 4.7f, 10.0f + i * 2.3f}, i * 15.0f);
             // The largest value is 20 × 11 = 220; with more than 13 stamps the cast would wrap.
             stamp->setColor({static_cast<std::uint8_t>(20 * i), 90, 200});
             canvas->visitNode(stamp.get());
         }
         RefPtr<Sprite> eraser = spriteOf(disc.get(), {30, 30}, 0, 1.5f, 1.5f);
         // The eraser has to follow the stamps, as it takes away from what is already on the
         // canvas.
         eraser->setBlendFunc(BlendFunc::erase());
         canvas->visitNode(eraser.get());
         canvas->end();
         canvas->setPosition({100, 75});
         canvas->setRotation(12);
         canvas->setScale(2.2f);
         root->addChild(canvas);
     }},
};

class BackendComparisonTest : public gltest::GlTest {};

TEST_F(BackendComparisonTest, EveryKindOfDrawMatchesTheCpuBackend) {
    engine::setActiveRenderBackend(&comparing());  // render textures drawn into are compared too
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // The reset comes before `build` because the canvas scene already draws, and is compared,
        // while it is being built.
        comparing().resetDifferences();
        RefPtr<Node> root = Node::create();
        scene.build(root.get());
        engine::RenderTarget target(kWidth, kHeight, true);
        // Four unequal channels and an alpha below 255 let the destination colour and destination
        // alpha factors give different results.
        const Color4B background{40, 90, 140, 200};
        target.clear(background);
        engine::Renderer renderer;
        // Visiting only records commands; nothing reaches the target until `execute` below.
        root->visit(renderer, engine::AffineTransform::identity());
        comparing().execute(renderer.commands(), target);

        const engine::gles::BackendDifferences& found = comparing().differences();
        EXPECT_EQ(found.mismatches, 0) << found.firstMismatch;
        // The scene drew something: a comparison of two untouched pictures would prove nothing.
        long drawn = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) drawn += target.pixelAt(x, y) != background;
        }
        EXPECT_GT(drawn, kWidth * kHeight / 50);
        std::printf("[ scene    ] %s: %s\n", scene.name, found.summary().c_str());
        // This is a whole-number division: if 30,000 pixels were compared, up to 300 may be
        // excused. Without the limit, a badly placed picture could pass as nothing but edges.
        EXPECT_LE(found.edgePixels + found.thresholdPixels, found.pixels / 100) << "too many excused pixels";
    }
}

}  // namespace
