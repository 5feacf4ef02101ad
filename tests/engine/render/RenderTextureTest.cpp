// Render textures: drawing nodes into them with world coordinates as pixels, their bottom-up row
// order (display sprite flipped, read-back flipped into images), row updates through their
// texture, a rotated sprite drawn in and read back, and saving to PNG off the engine thread.
#include <chrono>
#include <thread>

#include "RenderFixtures.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RenderTexture;
using engine::Sprite;
using rendertest::RenderTest;

using rendertest::ImagePtr;

using RenderTextureTest = RenderTest;

const Color4B kRed{255, 0, 0, 255};
const Color4B kClear{0, 0, 0, 0};

TEST_F(RenderTextureTest, NodesDrawAtTheirOwnPositionsAndReadBackRowsTopFirst) {
    RenderTexture* canvas = RenderTexture::create(8, 6);
    ASSERT_NE(canvas, nullptr);
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(2, 1, [](int, int) { return kRed; });
    Sprite* dot = Sprite::createWithTexture(red.get());
    dot->setAnchorPoint({0, 0});
    dot->setPosition(1, 0);  // the bottom row, columns 1 and 2
    // Its parent's transform does not apply when it is drawn into a render texture.
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->addChild(dot);

    canvas->beginWithClear(0, 0, 0, 0);
    canvas->visitNode(dot);
    canvas->end();
    EXPECT_EQ(canvas->target().pixelAt(1, 0), kRed);
    EXPECT_EQ(canvas->target().pixelAt(2, 0), kRed);
    EXPECT_EQ(canvas->target().pixelAt(1, 1), kClear);

    ImagePtr flipped(canvas->newImage());
    EXPECT_TRUE(flipped->hasPremultipliedAlpha());
    EXPECT_EQ(flipped->pixelAt(1, 5), kRed);  // bottom row of the canvas = last image row
    EXPECT_EQ(flipped->pixelAt(1, 0), kClear);
    ImagePtr unflipped(canvas->newImage(false));
    EXPECT_EQ(unflipped->pixelAt(1, 0), kRed);

    canvas->clear(0, 0, 1, 0.5f);
    EXPECT_EQ(canvas->target().pixelAt(1, 0), (Color4B{0, 0, 255, 128}));
}

TEST_F(RenderTextureTest, TheDisplaySpriteShowsTheCanvasUprightCentredOnTheNode) {
    RenderTexture* canvas = RenderTexture::create(4, 2);
    // Row updates through the texture: data row 0 goes to canvas row 0, the bottom.
    const std::vector<std::uint8_t> rows = rendertest::pixels(4, 2, [](int x, int y) {
        return y == 0 ? Color4B{static_cast<std::uint8_t>(10 + x), 0, 0, 255} : Color4B{0, 0, 200, 255};
    });
    canvas->sprite()->texture()->updateWithData(rows.data(), 0, 0, 4, 2);
    EXPECT_EQ(canvas->sprite()->contentSize(), (engine::Size{4, 2}));

    // Shown on another target, centred at (5, 3): columns 3 … 6, rows 2 (bottom, red) and 3.
    canvas->setPosition(5, 3);
    engine::RenderTarget screen(10, 6, false);
    rendertest::drawNode(canvas, screen);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(screen.pixelAt(3 + x, 2), (Color4B{static_cast<std::uint8_t>(10 + x), 0, 0, 255})) << x;
        EXPECT_EQ(screen.pixelAt(3 + x, 3), (Color4B{0, 0, 200, 255})) << x;
    }
    EXPECT_EQ(screen.pixelAt(2, 2), kClear);
    EXPECT_EQ(screen.pixelAt(3, 4), kClear);

    // Children of a render texture are not drawn on screen.
    engine::RefPtr<engine::Texture2D> red = rendertest::texture(10, 6, [](int, int) { return kRed; });
    canvas->addChild(Sprite::createWithTexture(red.get()));
    engine::RenderTarget again(10, 6, false);
    rendertest::drawNode(canvas, again);
    EXPECT_EQ(again.pixelAt(0, 0), kClear);
}

TEST_F(RenderTextureTest, ARotatedSpriteDrawnInAndReadBackIsTurnedClockwise) {
    // A 3 × 2 picture turned 90° clockwise about its centre lands as 2 × 3: its top-left texel
    // at the top-right, its bottom-left at the top-left.
    engine::RefPtr<engine::Texture2D> tex = rendertest::texture(3, 2, rendertest::signature);
    Sprite* sprite = Sprite::createWithTexture(tex.get());
    sprite->setPosition(4, 4.5f);  // so that pixel centres fall on texel centres
    sprite->setRotation(90);
    RenderTexture* canvas = RenderTexture::create(8, 8);
    canvas->begin();
    canvas->visitNode(sprite);
    canvas->end();
    ImagePtr image(canvas->newImage());
    // Covered pixels: x 3 … 4, y (from the bottom) 3 … 5, i.e. image rows 2 … 4.
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 3 && x < 5 && row >= 2 && row < 5;
            if (!inside) {
                ASSERT_EQ(image->pixelAt(x, row), kClear) << x << "," << row;
                continue;
            }
            // Image pixel (x, row) shows picture texel (u, v), v counted from the picture's top.
            const int u = row - 2;
            const int v = 1 - (x - 3);
            ASSERT_EQ(image->pixelAt(x, row), rendertest::signature(u, v)) << x << "," << row;
        }
    }
}

TEST_F(RenderTextureTest, SavingWritesThePngOffThreadAndCallsBackOnTheEngineThread) {
    engine::FileUtils::instance().createDirectory(engine::FileUtils::instance().writablePath());
    RenderTexture* canvas = RenderTexture::create(5, 4);
    canvas->retain();
    engine::RefPtr<engine::Texture2D> tex = rendertest::texture(5, 4, rendertest::signature);
    Sprite* sprite = Sprite::createWithTexture(tex.get());
    sprite->setPosition(2.5f, 2);
    canvas->begin();
    canvas->visitNode(sprite);
    canvas->end();

    const std::thread::id engineThread = std::this_thread::get_id();
    bool called = false, saved = false, onEngineThread = false;
    std::string path;
    ASSERT_TRUE(
        canvas->saveToFile("picture.png", [&](RenderTexture* texture, const std::string& full, bool ok) {
            called = true;
            saved = ok && texture == canvas;
            path = full;
            onEngineThread = std::this_thread::get_id() == engineThread;
        }));
    // Later drawing does not change what is being saved.
    canvas->clear(0, 0, 0, 0);
    canvas->release();  // the pending save keeps it alive until the callback

    engine::Director& director = engine::Director::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!called && std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(onEngineThread);
    EXPECT_EQ(path, engine::FileUtils::instance().writablePath() + "picture.png");

    Image::setPNGPremultipliedAlphaEnabled(false);
    ImagePtr loaded(new Image());
    const bool read = loaded->initWithImageFile(path);
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(read);
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(loaded->pixelAt(x, row), rendertest::signature(x, row));
    }
}

TEST_F(RenderTextureTest, ImpossibleSizesGiveNoRenderTexture) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 9000), nullptr);
    EXPECT_EQ(logged("TEXTURE:"), 2);
}

}  // namespace
