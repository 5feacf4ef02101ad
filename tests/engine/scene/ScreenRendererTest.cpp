// The screen: the running scene is drawn each frame into a design-size framebuffer (points are
// pixels, y up, with a stencil plane for clipping) and the last frame saves as a PNG, rows top
// first.
#include "tests/engine/render/RenderFixtures.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/ScreenRenderer.h"

namespace {

using engine::Color4B;
using engine::Director;
using engine::ScreenRenderer;
using engine::Sprite;
using rendertest::RenderTest;

using ScreenRendererTest = RenderTest;

TEST_F(ScreenRendererTest, EachFrameDrawsTheSceneAndTheLastFrameSavesAsPng) {
    engine::installScreenRenderer();
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(3, 2, [](int, int) {
        return Color4B{255, 0, 0, 255};
    });
    engine::Scene* scene = engine::Scene::create();
    Sprite* corner = Sprite::createWithTexture(red.get());
    corner->setAnchorPoint({0, 0});
    scene->addChild(corner);
    // A clipped sprite at the top right: the screen has a stencil plane.
    Sprite* stencil = Sprite::createWithTexture(red.get());
    stencil->setPosition(1332.5f, 749);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    engine::RefPtr<engine::Texture2D> green = rendertest::texture(10, 10, [](int, int) {
        return Color4B{0, 255, 0, 255};
    });
    Sprite* clipped = Sprite::createWithTexture(green.get());
    clipped->setPosition(1330, 745);
    clip->addChild(clipped);
    scene->addChild(clip);
    Director::instance().runWithScene(scene);
    Director::instance().runFrames(1);

    const engine::RenderTarget* frame = ScreenRenderer::instance().framebuffer();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 1334);
    EXPECT_EQ(frame->height(), 750);
    EXPECT_TRUE(frame->hasStencil());
    EXPECT_EQ(frame->pixelAt(2, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(frame->pixelAt(3, 1), (Color4B{0, 0, 0, 255}));  // cleared to opaque black
    EXPECT_EQ(frame->pixelAt(1333, 749), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(frame->pixelAt(1330, 749), (Color4B{0, 0, 0, 255}));  // green, but outside the stencil

    const std::string path = dir_.file("shot.png");
    ASSERT_TRUE(ScreenRenderer::instance().saveScreenshot(path));
    engine::Image* shot = new engine::Image();
    ASSERT_TRUE(shot->initWithImageFile(path));
    EXPECT_EQ(shot->width(), 1334);
    EXPECT_EQ(shot->height(), 750);
    EXPECT_EQ(shot->pixelAt(0, 749), (Color4B{255, 0, 0, 255}));   // bottom-left of the screen
    EXPECT_EQ(shot->pixelAt(1333, 0), (Color4B{0, 255, 0, 255}));  // top-right
    shot->release();
}

}  // namespace
