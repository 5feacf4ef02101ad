// The content pack with one file missing or damaged: a layout, a picture, a skeleton, its atlas,
// its page, a sprite sheet. Each load logs a tagged line and falls back as its loader documents
// (no layout, no skeleton node, no frames, a widget without its picture); nothing crashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

// JSON text, stored by SetUp under a .csb name. The texture path must match the picture SetUp
// writes, and the picture test looks the widget up as "Image_pic".
const char* const kLayout = R"({"version": 1, "root": {"type": "Panel", "name": "Panel_root",
  "size": [100, 100], "children": [
    {"type": "ImageView", "name": "Image_pic", "texture": "ui/pic.png", "position": [50, 50]}]}})";

// The least a sheet needs: one frame; its page is the sheet's name with ".png".
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
  <key>dot.png</key><dict><key>frame</key><string>{{0,0},{8,6}}</string></dict>
</dict></dict></plist>)";

// What a file of the pack can suffer.
struct Damage {
    // Joined to the file name in the trace, so a failure reads like "ui/pic.png scrambled".
    const char* what;
    std::function<std::string(const std::string& good)> apply;  // nullptr: the file is missing
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> all = {
        {"missing", nullptr},
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut off half-way", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"scrambled", [](const std::string& good) {
             // Keeps the length but changes every byte, since XOR with a non-zero value never
             // gives the same byte back. A leading "{" (0x7B) becomes "!" (0x21).
             std::string bad = good;
             for (char& c : bad) c = static_cast<char>(c ^ 0x5A);
             return bad;
         }},
    };
    return all;
}

class ContentFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        files().setAssetsRoot(pack.path());
        writePng("ui/pic.png", 10, 10);
        writePng("ui/sheet.png", 16, 16);
        writePng("anim/page.png", 64, 32);
        put("ui/scene.csb", kLayout);
        put("ui/sheet.plist", kSheet);
        put("anim/hero.atlas", skeltest::kAtlasText);
        put("anim/hero.json", skeltest::skeletonJson());
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static engine::FileUtils& files() { return engine::FileUtils::instance(); }
    // Has to run between loads. Otherwise a cache filled from the sound file could answer the next
    // load, and the damage on disk would never be read.
    static void forgetLoadedContent() {
        // Drained first, so that nodes waiting in the pool let go of their frames and textures
        // before the caches are emptied.
        engine::AutoreleasePool::instance().drain();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        engine::SkeletonDataCache::instance().removeAll();
    }

    void put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(pack.file(name)).parent_path());
        qztest::writeRaw(pack.file(name), bytes);
    }
    void writePng(const std::string& name, int width, int height) {
        // Four bytes for each pixel. The cast comes first so that the whole product is computed as
        // size_t and not as int.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
        engine::Image* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, false));
        // Used for its side effect: it creates the parent folder, so that the image can be saved
        // into it.
        put(name, "");
        ASSERT_TRUE(image->saveToFile(pack.file(name)));
        image->release();
    }

    // Damages `name` in each way in turn, runs `load` on the pack and checks that it fell back and
    // logged a line with `tag`; `load` says whether it fell back. The good pack loads first.
    void expectFallback(const std::string& name, const char* tag, const std::function<bool()>& fellBack) {
        // Must report no fallback here. A check that always answered true would otherwise pass for
        // every kind of damage. This load also fills the caches, hence the clearing that follows.
        ASSERT_FALSE(fellBack()) << "the undamaged pack must load";
        forgetLoadedContent();
        // Read before any damage is done. Each kind of damage starts from these bytes and not from
        // the result of the one before.
        const std::string good = qztest::readRaw(pack.file(name));
        for (const Damage& damage : damages()) {
            SCOPED_TRACE(name + " " + damage.what);
            if (damage.apply) {
                put(name, damage.apply(good));
            } else {
                std::remove(pack.file(name).c_str());
            }
            // Ensures that the tagged line comes from this load and not from an earlier kind of
            // damage.
            engine::clearCapturedLog();
            EXPECT_TRUE(fellBack());
            EXPECT_TRUE(loggedWithTag(tag)) << "no " << tag << " line";
            forgetLoadedContent();
        }
        // Callers loop over several files, so the next one must find the rest of the pack whole
        // again.
        put(name, good);
    }

    static bool loggedWithTag(const std::string& tag) {
        for (const std::string& line : engine::capturedLogLines()) {
            // Searching backwards from position 0 can match only at the start, so a tag in the
            // middle of a line does not count.
            if (line.rfind(tag, 0) == 0) return true;
        }
        return false;
    }

    qztest::TempDir pack;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its pack folder
};

TEST_F(ContentFaultTest, ADamagedLayoutLoadsAsNothing) {
    expectFallback("ui/scene.csb", "LAYOUT: ", [] { return engine::LayoutLoader::load("ui/scene.csb") == nullptr; });
}

TEST_F(ContentFaultTest, ADamagedPictureLeavesItsWidgetWithoutOne) {
    expectFallback("ui/pic.png", "PNG: ", [] {
        engine::Node* root = engine::LayoutLoader::load("ui/scene.csb");
        // A layout that fails to load is not the fallback wanted here, so it counts as no fallback
        // and fails the test.
        if (root == nullptr) return false;
        auto* image = dynamic_cast<engine::ImageView*>(root->findDescendantByName("Image_pic"));
        EXPECT_NE(image, nullptr) << "the widget stays in the tree";
        // The widget keeps the name of its picture but has no frame. With the sound pack the frame
        // is there, so the same expression gives false, as the first step of expectFallback
        // demands.
        return image != nullptr && image->imageFrame() == nullptr && image->imageName() == "ui/pic.png";
    });
}

TEST_F(ContentFaultTest, ADamagedSkeletonAtlasOrPageGivesNoSkeletonNode) {
    // One check serves all three files, though the page is not named in the call: any one of them
    // damaged must give a null node and a "SKEL: " line.
    auto noSkeleton = [] { return engine::SkeletonAnimation::create("anim/hero.json", "anim/hero.atlas") == nullptr; };
    for (const char* file : {"anim/hero.json", "anim/hero.atlas", "anim/page.png"}) {
        expectFallback(file, "SKEL: ", noSkeleton);
    }
}

TEST_F(ContentFaultTest, ADamagedSpriteSheetOrItsPageAddsNoFrames) {
    auto noFrames = [] {
        const bool added = engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist");
        // The return value and the cache must agree on sound and damaged loads alike, so a failed
        // load may not leave the frame behind.
        EXPECT_EQ(added, engine::SpriteFrameCache::instance().hasSpriteFrame("dot.png"));
        return !added;
    };
    for (const char* file : {"ui/sheet.plist", "ui/sheet.png"}) {
        expectFallback(file, "PLIST: ", noFrames);
    }
}

}  // namespace
