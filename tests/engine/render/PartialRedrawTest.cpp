// The screen draws only what changed: nothing when the draw list is the last frame's, else the
// damaged rectangles; either way the picture is the one a full redraw gives, and drawing in row
// bands on several threads gives it too.
#include <functional>
#include <vector>

#include "RenderFixtures.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/ScreenRenderer.h"

namespace {

using engine::Color4B;
using engine::Director;
using engine::PixelRect;
using engine::ScreenRenderer;
using engine::Sprite;

// The renderer is a singleton, so the settings made in SetUp and in the tests are undone in
// TearDown. The nodes are plain pointers for the cases to change, while the textures are held by
// RefPtr.
class PartialRedrawTest : public rendertest::RenderTest {
public:  // the cases' lambdas reach the scene's nodes
    void SetUp() override {
        RenderTest::SetUp();
        engine::installScreenRenderer();
        // The tests end by comparing redrawMismatches() with 0, so the check is switched on before
        // the first frame is drawn.
        ScreenRenderer::instance().setCheckRedraw(true);
        scene = engine::Scene::create();
        // An opaque background, a clipped picture, a small sprite and a canvas, as the game's scenes have.
        background = rendertest::texture(64, 32, rendertest::signature);
        Sprite* back = Sprite::createWithTexture(background.get());
        back->setAnchorPoint({0, 0});
        // The 64 x 32 texture is stretched to the whole 1334 x 750 screen, about 20.8 times across
        // and 23.4 times up. One of its texels therefore covers many pixels, and a change to the
        // whole texture touches the whole screen.
        back->setScale(1334.0f / 64, 750.0f / 32);
        scene->addChild(back);
        // Alpha climbs with x and y and wraps past 255: at (39, 39) it is 351 - 256 = 95. As a
        // stencil it has texels on both sides of the 0.5 threshold.
        soft = rendertest::texture(40, 40, [](int x, int y) {
            return Color4B{0, 0, 0, static_cast<std::uint8_t>((x * 6 + y * 3) & 0xff)};
        });
        Sprite* stencil = Sprite::createWithTexture(soft.get());
        stencil->setPosition(300, 300);
        stencil->setScale(4);
        clip = engine::ClippingNode::create(stencil);
        clip->setAlphaThreshold(0.5f);
        clipped = Sprite::createWithTexture(background.get());
        clipped->setPosition(320, 280);
        clipped->setScale(3);
        clipped->setRotation(20);
        clip->addChild(clipped);
        scene->addChild(clip);
        eye = Sprite::createWithTexture(soft.get());
        eye->setPosition(900, 500);
        scene->addChild(eye);
        canvas = engine::RenderTexture::create(200, 100);
        canvas->setPosition(1100, 150);
        scene->addChild(canvas);
        Director::instance().runWithScene(scene);
        // These frames bring the scene onto the screen before a test begins; the first case
        // expects no damage at all from its own frame.
        Director::instance().runFrames(2);
    }
    void TearDown() override {
        ScreenRenderer::instance().setCheckRedraw(false);
        ScreenRenderer::instance().setRenderThreads(1);
        RenderTest::TearDown();
    }
    static const std::vector<PixelRect>& damage() { return ScreenRenderer::instance().lastFrameDamage(); }

    engine::Scene* scene = nullptr;
    engine::RefPtr<engine::Texture2D> background, soft;
    engine::ClippingNode* clip = nullptr;
    Sprite* clipped = nullptr;
    Sprite* eye = nullptr;
    engine::RenderTexture* canvas = nullptr;
};

TEST_F(PartialRedrawTest, EachChangeRedrawsOnlyAroundItAndGivesTheFullRedrawsPicture) {
    struct Case {
        const char* what;
        std::function<void(PartialRedrawTest&)> change;
        long mostArea;  // the redraw stays this small
    };
    // The cases run in order on one scene and their changes add up, so the eye stays hidden once
    // it has been hidden. Each limit leaves some margin: the 40 x 40 eye moving by 30 and 10 spans
    // 70 x 50 pixels, under the 80 * 60 allowed.
    const Case cases[] = {
        {"nothing", [](PartialRedrawTest&) {}, 0},
        {"a small sprite moves", [](PartialRedrawTest& t) { t.eye->setPosition(930, 510); }, 80 * 60},
        {"a small sprite fades", [](PartialRedrawTest& t) { t.eye->setOpacity(100); }, 50 * 50},
        {"a small sprite is hidden", [](PartialRedrawTest& t) { t.eye->setVisible(false); }, 50 * 50},
        {"the clipped picture turns", [](PartialRedrawTest& t) { t.clipped->setRotation(35); }, 400 * 400},
        {"the clip's stencil moves", [](PartialRedrawTest& t) { t.clip->stencil()->setPositionX(320); }, 400 * 400},
        {"the canvas is drawn into",
         [](PartialRedrawTest& t) {
             Sprite* dot = Sprite::createWithTexture(t.soft.get());
             dot->setPosition(50, 50);
             // The dot is drawn into the canvas between begin() and end() and is never added to
             // the scene. What changes is the canvas's contents, not its place on the screen.
             t.canvas->begin();
             t.canvas->visitNode(dot);
             t.canvas->end();
         },
         60 * 60},  // only around the stroke, not the whole canvas
        {"one texel of the background changes",
         [](PartialRedrawTest& t) {
             const std::uint32_t grey = 0xff808080u;
             // Three by three texels come to about 63 x 70 screen pixels. The clipped sprite uses
             // this texture too, so damage may also arise there, and the limit covers both places
             // together.
             t.background->updateWithData(&grey, 3, 3, 1, 1);
         },
         110 * 120},  // the texel and its bilinear neighbours, magnified about 21 times
        {"an edge texel of the background changes",
         [](PartialRedrawTest& t) {
             const std::uint32_t grey = 0xff808080u;
             // Column 0 has no neighbour to its left, so this tries the damage where sampling is
             // clamped at the texture's edge.
             t.background->updateWithData(&grey, 0, 10, 1, 1);
         },
         110 * 120},
    };
    const engine::RenderTarget& screen = *ScreenRenderer::instance().framebuffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy is needed because the next frame draws into the same framebuffer.
        const std::vector<std::uint32_t> before(screen.pixels(), screen.pixels() + 1334 * 750);
        c.change(*this);
        Director::instance().runFrames(1);
        long area = 0;
        // Overlapping rectangles are counted twice, so the sum can only overstate the redrawn
        // area.
        for (const PixelRect& r : damage()) area += r.area();
        EXPECT_LE(area, c.mostArea);
        int changed = 0, outside = 0;
        for (int y = 0; y < 750; ++y) {
            for (int x = 0; x < 1334; ++x) {
                if (before[static_cast<std::size_t>(y) * 1334 + x] == screen.pixels()[y * 1334 + x]) continue;
                ++changed;
                bool inside = false;
                // Rectangles are half-open: x0 and y0 belong to them, x1 and y1 do not. A pixel
                // that changed outside all of them was drawn without being reported.
                for (const PixelRect& r : damage()) inside |= x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                outside += !inside;
            }
        }
        // This works both ways: a limit of 0 demands an unchanged picture, and the other cases
        // must change at least one pixel, or their area check would prove nothing.
        EXPECT_EQ(changed > 0, c.mostArea > 0) << "the case changes what is seen";
        EXPECT_EQ(outside, 0);
        Director::instance().runFrames(1);
        EXPECT_TRUE(damage().empty()) << "the frame after the change is the same";
    }
    EXPECT_EQ(ScreenRenderer::instance().redrawMismatches(), 0) << ScreenRenderer::instance().firstRedrawMismatch();
    // The last frame had no damage of its own, so what is handed out here was gathered over
    // earlier frames. Taking it empties the store.
    EXPECT_FALSE(ScreenRenderer::instance().takeUnpresentedDamage().empty());
    EXPECT_TRUE(ScreenRenderer::instance().takeUnpresentedDamage().empty()) << "handed out once";
}

TEST_F(PartialRedrawTest, MovingFramesInBandsOnSeveralThreadsGiveTheSamePixels) {
    for (int threads : {1, 3, 4}) {
        SCOPED_TRACE(threads);
        ScreenRenderer::instance().setRenderThreads(threads);
        for (int frame = 0; frame < 6; ++frame) {
            // Large changes every frame: the whole screen is redrawn, in bands when there are threads.
            clipped->setRotation(clipped->rotation() + 13);
            clip->stencil()->setScale(4 + frame * 0.7f);
            // The frame number goes into the lowest byte, 0 to 200 in steps of 40. Each frame
            // differs from the one before, also when the next thread count starts again at 0 after
            // 200.
            const std::vector<std::uint32_t> texels(64 * 32, 0xff000000u | static_cast<std::uint32_t>(frame * 40));
            background->updateWithData(texels.data(), 0, 0, 64, 32);
            Director::instance().runFrames(1);
            // ASSERT, because the next line reads element 0.
            ASSERT_EQ(ScreenRenderer::instance().lastFrameDamage().size(), 1u);
            EXPECT_EQ(ScreenRenderer::instance().lastFrameDamage()[0], (PixelRect{0, 0, 1334, 750}));
        }
    }
    EXPECT_EQ(ScreenRenderer::instance().redrawMismatches(), 0) << ScreenRenderer::instance().firstRedrawMismatch();
}

TEST(FrameDamageMerge, RectanglesMergeWhereThatCostsNothingAndTheirNumberStaysBounded) {
    std::vector<PixelRect> rects;
    engine::FrameDamage::addMerged(rects, {0, 0, 10, 10});
    engine::FrameDamage::addMerged(rects, {2, 2, 12, 12});  // one of 144 pixels beats two of 100
    engine::FrameDamage::addMerged(rects, {4, 4, 6, 6});    // inside
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (PixelRect{0, 0, 12, 12}));
    // Merging with {0, 0, 12, 12} would give {0, 0, 30, 30}, 900 pixels against 144 + 100 kept
    // apart.
    engine::FrameDamage::addMerged(rects, {20, 0, 30, 30});  // close by, but merging would cost more
    engine::FrameDamage::addMerged(rects, {});               // empty: ignored
    EXPECT_EQ(rects.size(), 2u);
    std::vector<PixelRect> added;
    for (int i = 0; i < 40; ++i) {
        // The squares are 10 wide and start 20 apart, so no two of them touch. Only the limit on
        // the number of rectangles can force these merges.
        added.push_back({100 + i * 20, (i * 37) % 700, 110 + i * 20, (i * 37) % 700 + 10});
        engine::FrameDamage::addMerged(rects, added.back());
    }
    EXPECT_LE(rects.size(), engine::FrameDamage::kMaxRects);
    for (const PixelRect& a : added) {
        bool inside = false;
        // Each square must lie whole inside a single remaining rectangle, since its intersection
        // with that one has to equal the square itself. Merging may add area but must never lose
        // any.
        for (const PixelRect& r : rects) inside |= r.intersectedWith(a) == a;
        EXPECT_TRUE(inside) << a.x0 << "," << a.y0;
    }
}

}  // namespace
