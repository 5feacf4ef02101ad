// The home art in the generated pack, loaded the way the game loads it: every interface picture the
// scenes name decodes at the size the layouts are told; the two stamps are soft white discs; the
// home skeletons, the hand and their animations load through the engine's atlas and skeleton
// readers and the skeleton node, stay inside the extents the layouts rely on and move when they
// play; the hand's fingertip is at its origin; the particle burst and the hand's sprite frames
// load. Each character is drawn at a few moments of each animation into $QZ_TEST_TMP/home/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/../../content/home/UiImages.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleDescription.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

namespace ui = content::ui;
using engine::Director;
using engine::SkeletonAnimation;

struct Released {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, Released>;

ImagePtr loadImage(const std::string& name) {
    auto* image = new engine::Image;
    if (!image->initWithImageFile(name)) {
        image->release();
        return nullptr;
    }
    return ImagePtr(image);
}

std::string outputDir() {
    const char* tmp = std::getenv("QZ_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : ::testing::TempDir().c_str()) + "/home/";
    std::filesystem::create_directories(dir);
    return dir;
}

// A skeleton of the pack, an animation the game plays on it, and the box (skeleton space) the
// layouts were told the figure keeps to while it plays.
struct SkeletonCase {
    std::string name;
    std::string animation;
    float minX, maxX, minY, maxY;
};

std::vector<SkeletonCase> skeletonCases() {
    const float hw = ui::kModeCharacterHalfWidth + 10, hh = ui::kModeCharacterHalfHeight + 10;
    std::vector<SkeletonCase> cases;
    for (const char* name : ui::kModeCharacters) {
        cases.push_back({name, "anim1", -hw, hw, -hh, hh});
        cases.push_back({name, "anim2", -hw, hw, -hh, hh});
        cases.push_back({name, "anim3", -hw, hw, -hh, float(ui::kModeCharacterJumpTop)});
    }
    // A peeking animal may dip a little below its edge but never far: it must not show its cut-off side.
    for (const char* name : ui::kPeekingAnimals) cases.push_back({name, "animation", -125, 125, -30, 230});
    // The hand stays below and to the right of the point it taps; its ripple rings that point.
    cases.push_back({"hand", "anim_hand", -60, 110, -220, 60});
    return cases;
}

class HomePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetsRoot(std::string(QZ_PACK_DIR) + "/");
        files.setWritablePath(dir_.path());
        scene_ = engine::Scene::create();
        Director::instance().runWithScene(scene_);
        Director::instance().runFrames(1);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    SkeletonAnimation* addSkeleton(const std::string& name) {
        SkeletonAnimation* node = SkeletonAnimation::create("anim/" + name + ".json", "anim/" + name + ".atlas");
        if (node) scene_->addChild(node);
        return node;
    }

    // The node drawn alone over an opaque background, its origin in the middle of the picture.
    static std::unique_ptr<engine::RenderTarget> render(engine::Node* node, int size) {
        auto target = std::make_unique<engine::RenderTarget>(size, size, false);
        target->clear(kBackground);
        engine::Renderer renderer;
        node->visit(renderer, engine::AffineTransform::translation(size / 2.0f, size / 2.0f));
        engine::CpuBackend::shared().execute(renderer.commands(), *target);
        return target;
    }
    static void save(const engine::RenderTarget& target, const std::string& file) {
        ImagePtr image(target.newImage(true));
        image->saveToFile(file);
    }
    // Pixels where two pictures differ (with `b` null: where `a` is not the background).
    static int differing(const engine::RenderTarget& a, const engine::RenderTarget* b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const engine::Color4B p = a.pixelAt(x, y), q = b ? b->pixelAt(x, y) : kBackground;
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
            }
        }
        return count;
    }
    static constexpr engine::Color4B kBackground{235, 240, 250, 255};

    qztest::TempDir dir_;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its writable folder
    engine::Scene* scene_ = nullptr;
};

TEST_F(HomePackTest, EveryInterfacePictureDecodesAtItsSize) {
    std::vector<ui::Picture> pictures = ui::fixedPictures();
    // The numbered ones, as the list scenes build their names.
    std::vector<std::string> numbered;
    for (int k = 1; k <= ui::kGroupCount; ++k) {
        numbered.push_back(ui::groupFrame(k));
        numbered.push_back(ui::sortIcon(k, false));
        numbered.push_back(ui::sortIcon(k, true));
    }
    for (int k = 1; k <= ui::kGroupCount; ++k) {
        pictures.push_back({numbered[3 * (k - 1)].c_str(), ui::kFrameTypeWidth, ui::kFrameTypeHeight});
        pictures.push_back({numbered[3 * (k - 1) + 1].c_str(), ui::kSortIconSize, ui::kSortIconSize});
        pictures.push_back({numbered[3 * (k - 1) + 2].c_str(), ui::kSortIconSize, ui::kSortIconSize});
    }
    for (const ui::Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        ImagePtr image = loadImage(p.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), p.width);
        EXPECT_EQ(image->height(), p.height);
    }
    // The names the game's code spells out itself must be among them.
    const char* named[] = {"ui/icon_sound.png",     "ui/icon_sound_close.png", "ui/spr_spine_frame.png",
                           "ui/icon_lock_draw.png", "ui/icon_back_arrow.png",  "ui/icon_erase.png",
                           "ui/spr_nib.png",        "ui/commontip_bg.png",     "spine_skin/a1.png"};
    for (const char* name : named) {
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                                [&](const ui::Picture& p) { return std::string(p.name) == name; }))
            << name;
    }
    // The tip background is stretched as a nine-slice with 20-pixel corners.
    EXPECT_GT(ui::kTipBackground.width, 40);
    EXPECT_GT(ui::kTipBackground.height, 40);
}

TEST_F(HomePackTest, StampsAreSoftWhiteDiscs) {
    for (const ui::Picture& stamp : {ui::kNib, ui::kEraserStamp}) {
        SCOPED_TRACE(stamp.name);
        ImagePtr image = loadImage(stamp.name);
        ASSERT_NE(image, nullptr);
        const int c = image->width() / 2;
        const engine::Color4B centre = image->pixelAt(c, c);
        EXPECT_EQ(centre.a, 255);
        // White at every alpha (premultiplied: the colour equals the alpha), so a tint shows true.
        int previous = 256, soft = 0;
        for (int x = c; x < image->width(); ++x) {
            const engine::Color4B p = image->pixelAt(x, c);
            EXPECT_EQ(p.r, p.a);
            EXPECT_EQ(p.g, p.a);
            EXPECT_EQ(p.b, p.a);
            EXPECT_LE(p.a, previous) << "alpha must fall towards the rim, x = " << x;
            previous = p.a;
            if (p.a > 0 && p.a < 255) ++soft;
        }
        EXPECT_EQ(previous, 0);
        EXPECT_GE(soft, 6) << "a soft edge several pixels wide";
        EXPECT_EQ(image->pixelAt(0, 0).a, 0);
        EXPECT_EQ(image->pixelAt(c, 0).a, 0);
    }
}

TEST_F(HomePackTest, SkeletonsLoadWithTheirAnimationsAndStayInTheirBox) {
    engine::clearCapturedLog();
    for (const SkeletonCase& sc : skeletonCases()) {
        SCOPED_TRACE(sc.name + " " + sc.animation);
        const std::string base = std::string(QZ_PACK_DIR) + "/anim/" + sc.name;
        std::shared_ptr<const engine::Atlas> atlas = engine::Atlas::load(base + ".atlas");
        ASSERT_NE(atlas, nullptr);
        ASSERT_NE(engine::readSkeletonFile(base + ".json", atlas, 1.0f), nullptr);

        SkeletonAnimation* node = addSkeleton(sc.name);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->hasAnimation(sc.animation));
        const float duration = node->findAnimation(sc.animation)->duration;
        EXPECT_GT(duration, 0.3f);
        EXPECT_LT(duration, 5.0f);
        ASSERT_NE(node->setAnimation(0, sc.animation, true), nullptr);
        // Sample the whole loop: the figure keeps to its box and something moves.
        const engine::Rect first = node->boundingBox();
        bool moved = false;
        for (int step = 0; step < 24; ++step) {
            const engine::Rect box = node->boundingBox();
            EXPECT_GE(box.minX(), sc.minX) << "at step " << step;
            EXPECT_LE(box.maxX(), sc.maxX) << "at step " << step;
            EXPECT_GE(box.minY(), sc.minY) << "at step " << step;
            EXPECT_LE(box.maxY(), sc.maxY) << "at step " << step;
            moved = moved || box.minX() != first.minX() || box.maxX() != first.maxX() ||
                    box.minY() != first.minY() || box.maxY() != first.maxY();
            Director::instance().runFor(duration / 24);
        }
        EXPECT_TRUE(moved);
        node->removeFromParent();
    }
    // An unknown setup or keyed attachment is only logged by the runtime (the slot shows nothing).
    for (const std::string& line : engine::capturedLogLines()) ADD_FAILURE() << line;
}

TEST_F(HomePackTest, CharactersDrawAndTheirAnimationsChangeThePicture) {
    const std::string out = outputDir();
    for (const SkeletonCase& sc : skeletonCases()) {
        SCOPED_TRACE(sc.name + " " + sc.animation);
        SkeletonAnimation* node = addSkeleton(sc.name);
        ASSERT_NE(node, nullptr);
        // The animals are drawn standing up from their edge, the hand hanging from its fingertip.
        if (sc.minY > -50) node->setPositionY(-100);
        if (sc.maxY < 100) node->setPositionY(100);
        std::unique_ptr<engine::RenderTarget> setup = render(node, 440);
        save(*setup, out + sc.name + "_setup.png");
        EXPECT_GT(differing(*setup, nullptr), 440 * 440 / 40) << "the figure covers a good part of its picture";

        node->setAnimation(0, sc.animation, false);
        const float duration = node->findAnimation(sc.animation)->duration;
        Director::instance().runFor(duration * 0.4);
        std::unique_ptr<engine::RenderTarget> a = render(node, 440);
        Director::instance().runFor(duration * 0.35);
        std::unique_ptr<engine::RenderTarget> b = render(node, 440);
        save(*a, out + sc.name + "_" + sc.animation + "_a.png");
        save(*b, out + sc.name + "_" + sc.animation + "_b.png");
        EXPECT_GT(differing(*a, b.get()), 200) << "visibly moves between 40% and 75% of its length";
        node->removeFromParent();
    }
}

TEST_F(HomePackTest, HandTapsWithItsFingertipAtTheOrigin) {
    SkeletonAnimation* hand = addSkeleton("hand");
    ASSERT_NE(hand, nullptr);
    // Setup pose: the finger's top (its outline included) is at the origin.
    EXPECT_NEAR(hand->boundingBox().maxY(), 0.0f, 4.0f);
    EXPECT_LT(hand->boundingBox().minX(), 0.0f);
    EXPECT_GT(hand->boundingBox().maxX(), 0.0f);
    hand->setPosition(100, 200);
    engine::RenderTarget target(200, 400, false);
    target.clear({0, 0, 0, 0});
    engine::Renderer renderer;
    hand->visit(renderer, engine::AffineTransform::identity());
    engine::CpuBackend::shared().execute(renderer.commands(), target);
    EXPECT_EQ(target.pixelAt(100, 190).a, 255) << "the finger just below the origin";
    EXPECT_EQ(target.pixelAt(100, 210).a, 0) << "nothing above it";

    // While tapping, the fingertip comes down on the origin and lifts away again.
    ASSERT_NE(hand->setAnimation(0, "anim_hand", true), nullptr);
    const float duration = hand->findAnimation("anim_hand")->duration;
    // The fingertip rides on the hand bone's origin (checked in the setup pose above).
    const engine::Bone* bone = hand->skeleton().findBone("hand");
    ASSERT_NE(bone, nullptr);
    float highest = -1e9f, lowest = 1e9f;
    for (int step = 0; step < 20; ++step) {
        Director::instance().runFor(duration / 20);
        highest = std::max(highest, bone->world.ty);
        lowest = std::min(lowest, bone->world.ty);
    }
    EXPECT_NEAR(highest, 0.0f, 1.0f);
    EXPECT_LT(lowest, -20.0f);
}

TEST_F(HomePackTest, ParticleBurstAndHandFramesLoad) {
    engine::ParticleDescription d;
    ASSERT_TRUE(engine::loadParticleDescription(ui::kParticles, d));
    EXPECT_LT(d.duration, 0.0f) << "emits until the drawing scene stops it";
    EXPECT_GT(d.maxParticles, 0);
    EXPECT_GT(d.lifespan, 0.0f);
    engine::ParticleSystem* burst = engine::ParticleSystem::create(ui::kParticles);
    ASSERT_NE(burst, nullptr);
    burst->setPosition(667, 375);
    scene_->addChild(burst);
    Director::instance().runFor(0.5);
    EXPECT_GT(burst->particleCount(), 10u);
    burst->stopSystem();
    Director::instance().runFor(d.lifespan + d.lifespanVariance + 0.1);
    EXPECT_EQ(burst->particleCount(), 0u);

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile(ui::kHandFrames));
    engine::Size size;
    for (int i = 1; i <= ui::kHandFrameCount; ++i) {
        const std::string name = "hand_anim_" + std::to_string(i) + ".png";
        SCOPED_TRACE(name);
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        if (i == 1) size = frame->originalSize();
        EXPECT_EQ(frame->originalSize().width, size.width) << "the frames share one size, so they play in place";
        EXPECT_EQ(frame->originalSize().height, size.height);
    }
}

}  // namespace
