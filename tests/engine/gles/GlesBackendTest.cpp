// The GL backend's own duties: textures updated in place, batching, read-back in the engine's row
// order, clipped redraws, targets without a stencil plane, texels the engine changed between
// lists, and a still screen that costs it nothing.
#include <functional>

#include "GlFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScreenRenderer.h"

namespace {

using engine::Color4B;
using engine::DrawVertex;
using engine::RefPtr;

// An upright quad over [x0, x1] × [y0, y1] showing the whole texture (row 0 at the bottom).
void quad(engine::Renderer& renderer, const engine::Texture2D* texture, float x0, float y0, float x1, float y1,
          Color4B color = {255, 255, 255, 255}) {
    // Corners run anticlockwise from the bottom left. The texture's second coordinate grows with
    // y, so at one texel a pixel `pixelAt(3, 7)` can be compared directly with `texelAt(3, 7)`. A
    // null texture makes a quad of plain `color`.
    const DrawVertex corners[4] = {{{x0, y0}, {0, 0}}, {{x1, y0}, {1, 0}}, {{x1, y1}, {1, 1}}, {{x0, y1}, {0, 1}}};
    renderer.drawQuad(texture, corners, color, engine::BlendFunc::premultiplied());
}

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a. {40, 80, 120, 255} becomes 0xFF785028. Alpha is widened to unsigned first because 255 shifted
// by 24 doesn't fit in a signed int.
std::uint32_t word(Color4B c) { return c.r | c.g << 8 | c.b << 16 | std::uint32_t(c.a) << 24; }

// The name gives these tests a suite of their own, so the fixture makes and deletes a context and
// backends for them separately from the comparison test.
class GlesBackendTest : public gltest::GlTest {};

TEST_F(GlesBackendTest, AnUpdatedTextureIsSentAgainOnlyForItsChangedRows) {
    RefPtr<engine::Texture2D> picture = gltest::signature(16, 12);
    engine::RenderTarget target(16, 12, false);
    engine::Renderer renderer;
    quad(renderer, picture.get(), 0, 0, 16, 12);  // one texel a pixel
    gles().execute(renderer.commands(), target);
    EXPECT_EQ(target.pixelAt(3, 7), picture->texelAt(3, 7));

    // The counter is a running total, so it is read after the first draw, which had to send the
    // whole picture; only the growth from here on is checked.
    const std::uint64_t uploaded = gles().textures().uploadedTexels();
    const std::vector<std::uint8_t> block(4 * 2 * 4, 0xff);  // 4 × 2 white texels at (5, 6)
    picture->updateWithData(block.data(), 5, 6, 4, 2);
    // The same command list is run again without recording: it refers to the texture, so the new
    // texels have to show up by themselves.
    gles().execute(renderer.commands(), target);
    // (6, 7) lies inside the white block, which covers x 5 to 8 and y 6 to 7. The next two checks
    // look just left of it and just below it, where the old texels must remain.
    EXPECT_EQ(target.pixelAt(6, 7), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(target.pixelAt(4, 7), picture->texelAt(4, 7));
    EXPECT_EQ(target.pixelAt(6, 5), picture->texelAt(6, 5));
    // Only the picture's two changed rows: the target's GL copy already holds what it read back.
    EXPECT_EQ(gles().textures().uploadedTexels() - uploaded, 16u * 2);
}

TEST_F(GlesBackendTest, DrawsShareACallUntilTheTextureBlendOrStencilChanges) {
    // The two discs have equal texels but are separate textures, so draws may be joined only when
    // they use the same texture object, not merely the same picture.
    RefPtr<engine::Texture2D> a = gltest::softDisc(8), b = gltest::softDisc(8);
    // The clip case needs the stencil plane asked for here; without one, its content would be
    // drawn unclipped.
    engine::RenderTarget target(64, 64, true);
    struct Case {
        const char* name;
        std::function<void(engine::Renderer&)> record;
        int calls;
    } cases[] = {
        {"one texture", [&](engine::Renderer& r) { for (int i = 0; i < 40; ++i) quad(r, a.get(), i, i, i + 8, i + 8); }, 1},
        {"two textures in turn",
         [&](engine::Renderer& r) { for (int i = 0; i < 40; ++i) quad(r, i % 2 ? a.get() : b.get(), i, i, i + 8, i + 8); }, 40},
        {"solid and textured in turn",
         [&](engine::Renderer& r) { for (int i = 0; i < 10; ++i) quad(r, i % 2 ? a.get() : nullptr, i, i, i + 8, i + 8); }, 10},
        {"a clip: stencil, content, then unclipped again",
         [&](engine::Renderer& r) {
             // This quad and the two stencil quads use the same texture, yet they can't share a
             // call because the stencil state changes between them. The four calls are this quad,
             // the stencil pair, the content, and the last quad.
             quad(r, a.get(), 0, 0, 8, 8);
             r.beginClipStencil(0.5f, false);
             quad(r, a.get(), 0, 0, 30, 30);
             quad(r, a.get(), 10, 0, 40, 30);
             r.beginClipContent();
             quad(r, b.get(), 0, 0, 60, 60);
             r.endClip();
             quad(r, a.get(), 0, 0, 8, 8);
         }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Renderer renderer;
        c.record(renderer);
        gles().execute(renderer.commands(), target);
        // The count covers the latest `execute` only, so each case needs its own run and its own
        // empty renderer.
        EXPECT_EQ(gles().lastDrawCalls(), c.calls);
    }
}

TEST_F(GlesBackendTest, ARenderTextureReadsBackTopRowFirst) {
    // Set before the canvas is drawn into, so that its drawing goes through GL; the fixture's
    // TearDown puts the default back.
    engine::setActiveRenderBackend(&gles());
    RefPtr<engine::RenderTexture> canvas = engine::RenderTexture::create(20, 10, true);
    RefPtr<engine::Texture2D> red = gltest::makeTexture(1, 1, [](int, int) { return Color4B{255, 0, 0, 255}; });
    canvas->begin();
    quad(canvas->renderer(), red.get(), 0, 5, 20, 10);  // the upper half (y up)
    canvas->end();
    // The target counts y upwards, so row 9 is the top one. The image taken below starts with that
    // same row, and the test holds the two orders against each other.
    EXPECT_EQ(canvas->target().pixelAt(3, 9), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas->target().pixelAt(3, 0), (Color4B{0, 0, 0, 0}));
    engine::Image* image = canvas->newImage(true);
    const std::uint8_t* top = image->data();
    // The first byte of the last row: (10 - 1) × 20 × 4 = 720 bytes in.
    const std::uint8_t* bottom = image->data() + (image->height() - 1) * image->width() * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[3], 255);
    EXPECT_EQ(bottom[3], 0);
    image->release();
}

TEST_F(GlesBackendTest, AClippedRedrawChangesOnlyTheClip) {
    engine::RenderTarget target(40, 30, true);
    const Color4B before{10, 20, 30, 255};
    target.clear(before);
    engine::Renderer renderer;
    // The quad covers the whole target, so only the rectangle passed to `execute` can hold it
    // back.
    quad(renderer, nullptr, 0, 0, 40, 30, {200, 100, 0, 255});
    // The rectangle is given as two corners with the far edges left out, so it covers 10 × 14 =
    // 140 pixels, as the test on `inside` spells out.
    gles().execute(renderer.commands(), target, engine::PixelRect{5, 6, 15, 20});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 6 && y < 20;
            const Color4B expected = inside ? Color4B{200, 100, 0, 255} : before;
            // An assert stops at the first wrong pixel instead of reporting up to 1,200 of them.
            ASSERT_EQ(target.pixelAt(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(GlesBackendTest, ClippedContentIsDrawnUnclippedWithoutAStencilPlane) {
    RefPtr<engine::Texture2D> disc = gltest::softDisc(16);
    engine::Renderer renderer;
    renderer.beginClipStencil(0.5f, false);
    quad(renderer, disc.get(), 0, 0, 10, 10);
    renderer.beginClipContent();
    quad(renderer, nullptr, 0, 0, 30, 30, {0, 0, 255, 255});
    renderer.endClip();
    engine::RenderTarget target(30, 30, false);
    gles().execute(renderer.commands(), target);
    // The stencil quad reaches only to (10, 10), so blue at (25, 25) can come only from content
    // drawn without the clip.
    EXPECT_EQ(target.pixelAt(25, 25), (Color4B{0, 0, 255, 255}));
    int lines = 0;
    // Searching backwards from position 0 matches only at the start of a line. SetUp emptied the
    // log, so the count is this test's own.
    for (const std::string& line : engine::capturedLogLines()) lines += line.rfind("RENDER:", 0) == 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(GlesBackendTest, TexelsTheEngineChangedBetweenListsAreDrawnOver) {
    engine::RenderTarget target(8, 8, false);
    // Half-transparent black keeps what lies beneath visible: red 200 ends up near 100. An opaque
    // quad would hide a stale GL copy and the test would pass regardless.
    RefPtr<engine::Texture2D> half = gltest::makeTexture(1, 1, [](int, int) { return Color4B{0, 0, 0, 128}; });
    engine::Renderer renderer;
    quad(renderer, half.get(), 0, 0, 8, 8);
    gles().execute(renderer.commands(), target);  // the GL copy of the target now exists
    struct Change {
        const char* name;
        std::function<void()> make;
        Color4B under;
    } changes[] = {
        {"a clear", [&] { target.clear({200, 100, 50, 255}); }, {200, 100, 50, 255}},
        {"texels written directly (as the game copies pixels in)",
         [&] { std::fill_n(target.pixels(), 64, word({40, 80, 120, 255})); }, {40, 80, 120, 255}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each change overwrites all 64 texels, so the result doesn't depend on the pass before
        // it.
        change.make();
        gles().execute(renderer.commands(), target);
        engine::RenderTarget cpu(8, 8, false);
        cpu.clear(change.under);
        // The expected colour comes from running the same commands on a CPU target cleared to
        // `under`, which saves working out the blend's rounding by hand.
        engine::CpuBackend::shared().execute(renderer.commands(), cpu);
        EXPECT_EQ(target.pixelAt(4, 4), cpu.pixelAt(4, 4));
    }
}

// A screen left alone, with what could make GL see a change each frame (a render texture it drew
// into and reads back, a clipped picture, textures it uploaded): nothing is drawn again, nothing
// uploaded or read back, no texture's content version moves. A move afterwards is drawn again.
TEST_F(GlesBackendTest, AStillScreenDrawsNothingAndMovesNoTexels) {
    engine::setActiveRenderBackend(&gles());
    engine::installScreenRenderer();
    engine::ScreenRenderer& screen = engine::ScreenRenderer::instance();
    RefPtr<engine::Texture2D> back = gltest::signature(), disc = gltest::softDisc();
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* backdrop = engine::Sprite::createWithTexture(back.get());
    backdrop->setAnchorPoint({0, 0});
    // The 24 × 16 picture is stretched to 1334 × 750 from the bottom-left corner, about 55.6 times
    // across and 46.9 times up.
    backdrop->setScale(1334.0f / 24, 750.0f / 16);
    scene->addChild(backdrop);
    engine::Sprite* stencil = engine::Sprite::createWithTexture(disc.get());
    stencil->setPosition(300, 300);
    stencil->setScale(4);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(engine::Sprite::createWithTexture(back.get()));
    scene->addChild(clip);
    engine::RenderTexture* canvas = engine::RenderTexture::create(200, 100, true);
    canvas->setPosition(1000, 200);
    canvas->begin();
    // The stamp never joins the scene; it is drawn into the canvas once, here, so later frames
    // have no reason to touch the canvas again.
    engine::Sprite* stamp = engine::Sprite::createWithTexture(disc.get());
    stamp->setPosition(50, 50);
    canvas->visitNode(stamp);
    canvas->end();
    scene->addChild(canvas);
    engine::Sprite* eye = engine::Sprite::createWithTexture(disc.get());
    eye->setPosition(700, 500);
    scene->addChild(eye);
    engine::Director::instance().runWithScene(scene);
    // The first frames draw and upload everything, so they have to be over before the counters are
    // read.
    engine::Director::instance().runFrames(3);
    ASSERT_NE(screen.framebuffer(), nullptr);

    const std::uint64_t uploaded = gles().textures().uploadedTexels(), read = gles().textures().readTexels();
    const std::uint64_t canvasVersion = canvas->target().colorTexture()->contentVersion();
    const std::uint64_t frameVersion = screen.framebuffer()->colorTexture()->contentVersion();
    // Unpresented damage gathers over frames. Taking it here throws away what the first three
    // left, so the check after the loop speaks only for the still ones.
    screen.takeUnpresentedDamage();
    for (int frame = 0; frame < 5; ++frame) {
        // Frames run one at a time because `lastFrameDamage` describes just the latest; five in
        // one call would hide a redraw in the first four.
        engine::Director::instance().runFrames(1);
        EXPECT_TRUE(screen.lastFrameDamage().empty()) << "frame " << frame;
    }
    EXPECT_TRUE(screen.takeUnpresentedDamage().empty());
    EXPECT_EQ(gles().textures().uploadedTexels(), uploaded);
    EXPECT_EQ(gles().textures().readTexels(), read);
    EXPECT_EQ(canvas->target().colorTexture()->contentVersion(), canvasVersion);
    EXPECT_EQ(screen.framebuffer()->colorTexture()->contentVersion(), frameVersion);

    // This shows the checks above can fail: a screen that had simply stopped drawing would pass
    // them all, but not the two that follow.
    eye->setPosition(720, 500);
    engine::Director::instance().runFrames(1);
    ASSERT_FALSE(screen.lastFrameDamage().empty());
    EXPECT_GT(gles().textures().readTexels(), read);
}

}  // namespace
