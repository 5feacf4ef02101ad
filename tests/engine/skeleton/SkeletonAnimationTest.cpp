// The skeleton node end to end: files on disk, a scene stepped by the director, pixels drawn by
// the CPU backend. The page holds a red 4 x 4 region and a 4 x 6 region stored turned, whose
// upright image is green in its top half and blue below.
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonFixtures.h"
#include "engine/scene/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineSandbox.h"

using engine::Color4B;
using engine::Director;
using engine::SkeletonAnimation;

namespace {

// Each test puts heroes into a running scene, steps time through the director where it needs to,
// and then compares single pixels or the bounding box with numbers worked out by hand. An expected
// position is the node's position plus the skeleton coordinates given above kSkeleton, since the
// root bone sits at the origin. Reading a pixel draws the scene again into a small target without
// stepping the director, so checks can be repeated between steps. Textures, skeleton data and
// search paths live in shared instances that the fixture clears after each test.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// "turned" gives its upright size, 4 x 6, but fills 6 x 4 pixels of the page, x 8 to 13. Nearest
// filtering keeps neighbouring colours from mixing, so the tests can compare exact values.
const char* kAtlas =
    "page.png\nsize: 16,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "red\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n"
    "turned\n  rotate: true\n  xy: 8, 0\n  size: 4, 6\n  orig: 4, 6\n  offset: 0, 0\n  index: -1\n";

// "red" covers skeleton x 8 ... 12, y 8 ... 12; "turned" x 18 ... 22, y 7 ... 13.
const char* kSkeleton = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "r", "bone": "root", "attachment": "red"}, {"name": "t", "bone": "root", "attachment": "turned"}],
  "skins": {"default": {"r": {"red": {"x": 10, "y": 10, "width": 4, "height": 4}},
                        "t": {"turned": {"x": 20, "y": 10, "width": 4, "height": 6}}}},
  "animations": {
    "move": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1, "y": 10}]}}},
    "hide": {"slots": {"r": {"attachment": [{"time": 0, "name": null}]}}}
  }
})";

class SkeletonAnimationTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::FileUtils::instance().setSearchPaths({dir_.path()});
        qztest::writeRaw(dir_.file("hero.atlas"), kAtlas);
        qztest::writeRaw(dir_.file("hero.json"), kSkeleton);
        writePage(kRed);
        scene_ = engine::Scene::create();
        Director::instance().runWithScene(scene_);
        Director::instance().runFrames(1);
    }

    // The page with the 4 x 4 region in `first` and the turned region stored turned clockwise:
    // its upright top half (green) lies in the right half of its 6 x 4 rectangle.
    void writePage(Color4B first) {
        std::vector<Color4B> pixels(16 * 8, kClear);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) pixels[y * 16 + x] = first;
            // With an upright height of 6, image row y lands in page column 8 + (5 - y): row 2,
            // the last green one, goes to x = 11, and row 3, the first blue one, to x = 10.
            for (int x = 8; x < 14; ++x) pixels[y * 16 + x] = x >= 11 ? kGreen : kBlue;
        }
        auto* image = new engine::Image;
        // The vector's bytes are passed on as raw pixels, which relies on Color4B being nothing
        // but its packed channels.
        image->initWithRawData(reinterpret_cast<const std::uint8_t*>(pixels.data()), 16, 8, false);
        ASSERT_TRUE(image->saveToFile(dir_.file("page.png")));
        image->release();
    }

    SkeletonAnimation* addHero(engine::Vec2 position) {
        SkeletonAnimation* hero = SkeletonAnimation::create("hero.json", "hero.atlas");
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded
        // here and the null is handed to the caller, which must stop the test itself.
        EXPECT_NE(hero, nullptr);
        if (hero) {
            hero->setPosition(position);
            scene_->addChild(hero);
        }
        return hero;
    }

    // Pixel (x, y), y from the bottom, after drawing the scene.
    Color4B pixel(int x, int y) {
        // Renderer and target are new for each call, so no command or pixel from an earlier check
        // can show up in this one.
        engine::Renderer renderer;
        scene_->visit(renderer, engine::AffineTransform::identity());
        engine::RenderTarget target(64, 32, false);
        target.clear(kClear);
        engine::CpuBackend::shared().execute(renderer.commands(), target);
        return target.pixelAt(x, y);
    }

    qztest::TempDir dir_;
    engine::Scene* scene_ = nullptr;
};

void expectColor(Color4B actual, Color4B expected, const char* where) {
    EXPECT_EQ(actual.r, expected.r) << where;
    EXPECT_EQ(actual.g, expected.g) << where;
    EXPECT_EQ(actual.b, expected.b) << where;
    EXPECT_EQ(actual.a, expected.a) << where;
}

TEST_F(SkeletonAnimationTest, DrawsRegionsUprightAtTheNodesPosition) {
    SkeletonAnimation* hero = addHero({30, 5});
    ASSERT_NE(hero, nullptr);
    // With the node at (30, 5), red covers x 38 to 42 and y 13 to 17, upper ends excluded: (41,
    // 16) is its last pixel and x = 42 is already outside. The turned region covers x 48 to 52 and
    // y 12 to 18, with green meeting blue at y = 15.
    expectColor(pixel(40, 15), kRed, "inside red");
    expectColor(pixel(41, 16), kRed, "red's top-right pixel");
    expectColor(pixel(42, 15), kClear, "right of red");
    expectColor(pixel(50, 16), kGreen, "upper half of the turned region");
    expectColor(pixel(50, 13), kBlue, "lower half of the turned region");
    engine::Rect box = hero->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 38);
    EXPECT_FLOAT_EQ(box.maxX(), 52);
    EXPECT_FLOAT_EQ(box.minY(), 12);
    EXPECT_FLOAT_EQ(box.maxY(), 18);
}

TEST_F(SkeletonAnimationTest, NodeOpacityAndColourTintTheDraw) {
    SkeletonAnimation* hero = addHero({30, 5});
    ASSERT_NE(hero, nullptr);
    // The blue half is sampled because yellow has no blue, which takes it to black; red would come
    // through this tint unchanged. White is set again before the opacity, so the second check sees
    // opacity alone.
    hero->setColor({255, 255, 0});
    expectColor(pixel(50, 13), {0, 0, 0, 255}, "blue tinted yellow is black");
    hero->setColor({255, 255, 255});
    hero->setOpacity(128);
    // The page was loaded premultiplied: the draw carries its alpha in its colour.
    expectColor(pixel(40, 15), {128, 0, 0, 128}, "half-transparent red");
}

TEST_F(SkeletonAnimationTest, ScheduledUpdatePlaysAnimationsAndReportsCompletion) {
    SkeletonAnimation* hero = addHero({30, 5});
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->hasAnimation("move"));
    EXPECT_FALSE(hero->hasAnimation("fly"));
    int completions = 0;
    hero->setTrackCompleteListener([&](const engine::TrackEntry&) { ++completions; });
    ASSERT_NE(hero->setAnimation(0, "move", false), nullptr);
    Director::instance().runFor(0.5);
    // "move" raises the root by 10 over one second, so after half a second the top is at 5 + 13 +
    // 5 = 23.
    EXPECT_NEAR(hero->boundingBox().maxY(), 23, 1e-3f);  // the turned region's top, risen halfway
    // This takes the total to 1.5 seconds, past the end of the one-second animation. Without
    // looping it completes once and holds its last pose, with red at y 23 to 27.
    Director::instance().runFor(1.0);
    EXPECT_EQ(completions, 1);
    expectColor(pixel(40, 25), kRed, "red moved 10 up and stays");
    expectColor(pixel(40, 15), kClear, "where red was");

    // Setting an animation shows its first frame at once, before any update.
    hero->setAnimation(0, "hide", true);
    expectColor(pixel(40, 15), kClear, "red hidden");
    EXPECT_FLOAT_EQ(hero->boundingBox().minX(), 48);  // only the turned region is left
    // "hide" has no bone keys, so the top is back at 5 + 13 = 18: the rise left by "move" is gone
    // too.
    EXPECT_FLOAT_EQ(hero->boundingBox().maxY(), 18);
}

TEST_F(SkeletonAnimationTest, RemovingThePageFromTheTextureCacheShowsARewrittenPage) {
    ASSERT_NE(addHero({30, 5}), nullptr);
    writePage(kGreen);
    // The file is green by now, but the first hero's load put the red page in the texture cache,
    // and this node gets that one.
    SkeletonAnimation* cached = addHero({0, 0});
    ASSERT_NE(cached, nullptr);
    expectColor(pixel(10, 10), kRed, "still the cached page");

    // The node showing the old page must leave first, or it would be drawn at the same place as
    // its replacement.
    cached->removeFromParent();
    engine::TextureCache::instance().removeTextureForKey(dir_.file("page.png"));
    ASSERT_NE(addHero({0, 0}), nullptr);
    expectColor(pixel(10, 10), kGreen, "the rewritten page");
    expectColor(pixel(40, 15), kRed, "the first node keeps its page");
}

TEST_F(SkeletonAnimationTest, BadFilesGiveNoNode) {
    skeltest::LogCatcher log;
    EXPECT_EQ(SkeletonAnimation::create("missing.json", "hero.atlas"), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("skeleton 'missing.json' not found"));
    // Skeleton and atlas are valid here, so the failure comes from decoding the page, which
    // creating a node needs. No hero was made earlier in this test, so no cached texture can stand
    // in for the bad file.
    qztest::writeRaw(dir_.file("page.png"), "not a png");
    EXPECT_EQ(SkeletonAnimation::create("hero.json", "hero.atlas"), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("cannot load page image"));
}

}  // namespace
