// The skeleton data cache: instances of the same files share one parse; scale, removal and a
// changed file each give a fresh parse; failures are logged and not kept.
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

using engine::SkeletonDataCache;

namespace {

// Checks when the skeleton cache hands back the same data and when it parses again. Each test
// starts with a small atlas, page and skeleton in its own folder, which is also the search path,
// so short names resolve there. Tests compare the returned pointers to tell a shared parse from a
// fresh one, and the cache size to see which entries remain.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().setSearchPaths({dir_.path()});
        qztest::writeRaw(dir_.file("hero.atlas"), skeltest::kAtlasText);
        qztest::writeRaw(dir_.file("page.png"), "page");
        qztest::writeRaw(dir_.file("hero.json"), skeltest::skeletonJson());
    }

    // Members are destroyed in reverse order, so the folder outlives the sandbox, and the cache
    // reference is bound only once the sandbox exists.
    qztest::TempDir dir_;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test
    SkeletonDataCache& cache_ = SkeletonDataCache::instance();
};

TEST_F(CacheTest, SameFilesAndScaleShareOneParse) {
    auto first = cache_.load("hero.json", "hero.atlas", 1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache_.load(dir_.file("hero.json"), dir_.file("hero.atlas"), 1.0f), first);  // full paths too
    auto half = cache_.load("hero.json", "hero.atlas", 0.5f);
    ASSERT_NE(half, nullptr);
    // Scale is part of an entry's identity, so the same files at 0.5 make a second entry.
    EXPECT_NE(half, first);
    EXPECT_EQ(cache_.size(), 2u);

    // Only the entry at this scale goes; the half-size one stays.
    cache_.remove("hero.json", "hero.atlas", 1.0f);
    EXPECT_EQ(cache_.size(), 1u);
    auto again = cache_.load("hero.json", "hero.atlas", 1.0f);
    // The test still holds the first data, so its address cannot be reused and different pointers
    // prove a new parse.
    EXPECT_NE(again, first);
    EXPECT_EQ(first->bones.size(), again->bones.size());  // the dropped data lives on with its users
}

TEST_F(CacheTest, ChangedFileIsReadAgain) {
    auto before = cache_.load("hero.json", "hero.atlas", 1.0f);
    ASSERT_NE(before, nullptr);
    std::string json = skeltest::skeletonJson();
    // The first match is the x of bone "b", index 1. Old and new text are both 7 characters, so
    // the file keeps its size and the change must be noticed some other way.
    json.replace(json.find("\"x\": 10"), 7, "\"x\": 25");
    qztest::writeRaw(dir_.file("hero.json"), json);
    auto after = cache_.load("hero.json", "hero.atlas", 1.0f);
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->bones[1].x, 25);
    // The new parse takes the place of the stale entry instead of joining it.
    EXPECT_EQ(cache_.size(), 1u);
}

TEST_F(CacheTest, MissingOrBrokenFilesGiveNullAndAreNotKept) {
    skeltest::LogCatcher log;
    EXPECT_EQ(cache_.load("nobody.json", "hero.atlas", 1.0f), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("skeleton 'nobody.json' not found"));
    qztest::writeRaw(dir_.file("broken.json"), "{\"bones\": [");
    EXPECT_EQ(cache_.load("broken.json", "hero.atlas", 1.0f), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("JSON error"));
    // The skeleton and atlas are intact here, so the missing page image alone makes the load fail.
    std::remove(dir_.file("page.png").c_str());
    EXPECT_EQ(cache_.load("hero.json", "hero.atlas", 1.0f), nullptr);
    EXPECT_TRUE(skeltest::LogCatcher::logged("not found"));
    EXPECT_EQ(cache_.size(), 0u);
}

}  // namespace
