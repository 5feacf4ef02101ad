// Text atlas parsing: both layouts, rotated and stripped regions, and bad input.
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/skeleton/Atlas.h"
#include "tests/support/TempDir.h"

using engine::Atlas;
using engine::AtlasRegion;
using skeltest::LogCatcher;

namespace {

// Feeds atlas text to the parser and compares the resulting pages, regions and texture coordinates
// with values worked out by hand. The texts cover a verbose and a compact spelling of the same
// data, then a table of bad inputs that must each return null and log a reason. The last test goes
// through real files in a temporary folder, where loading also requires the page image to exist.
TEST(AtlasTest, ClassicLayoutGivesPagesRegionsAndTextureCoordinates) {
    // The fixture text already ends in a newline, so the leading one here makes the blank line
    // that separates the two pages.
    auto atlas =
        Atlas::parse(std::string(skeltest::kAtlasText) +
                         "\nsecond.png\nsize: 16,16\npma: true\n"
                         "trimmed\n  xy: 2, 4\n  size: 4, 6\n  orig: 10, 12\n  offset: 1, 3\n  index: 2\n",
                     "/art/", "test");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].path, "/art/page.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    EXPECT_FALSE(atlas->pages()[0].premultipliedAlpha);
    EXPECT_TRUE(atlas->pages()[1].premultipliedAlpha);

    const AtlasRegion* a2 = atlas->findRegion("a2");
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->page, 0);
    // Coordinates are pixel edges divided by the 64 x 32 page: x 8 with width 8 gives 8/64 to
    // 16/64, and y 0 with height 4 gives 0 to 4/32.
    EXPECT_FLOAT_EQ(a2->u, 8.0f / 64);
    EXPECT_FLOAT_EQ(a2->v, 0.0f);
    EXPECT_FLOAT_EQ(a2->u2, 16.0f / 64);
    EXPECT_FLOAT_EQ(a2->v2, 4.0f / 32);

    // Turned regions cover height x width on the page.
    const AtlasRegion* t1 = atlas->findRegion("t1");
    ASSERT_NE(t1, nullptr);
    EXPECT_TRUE(t1->rotated);
    // Width and height stay upright (6 x 2) while the coordinates follow the stored 2 x 6
    // rectangle: from x 16, u2 is (16 + 2)/64 and v2 is 6/32.
    EXPECT_EQ(t1->width, 6);
    EXPECT_EQ(t1->height, 2);
    EXPECT_FLOAT_EQ(t1->u2, 18.0f / 64);
    EXPECT_FLOAT_EQ(t1->v2, 6.0f / 32);

    const AtlasRegion* trimmed = atlas->findRegion("trimmed");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->page, 1);
    EXPECT_EQ(trimmed->originalWidth, 10);
    EXPECT_EQ(trimmed->originalHeight, 12);
    EXPECT_EQ(trimmed->offsetX, 1);
    EXPECT_EQ(trimmed->offsetY, 3);
    EXPECT_EQ(trimmed->index, 2);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(AtlasTest, CompactLayoutReadsLikeTheClassicOne) {
    // Windows line ends and missing spaces must not matter. Here "bounds" packs x, y, width,
    // height, "offsets" packs both offsets and then the original size, and a rotation of 90 means
    // the same as true.
    auto atlas = Atlas::parse(
        "page.png\r\nsize:32,32\r\nfilter:Linear,Linear\r\npma:true\r\n"
        "r\r\nbounds:2,3,4,5\r\noffsets:1,2,7,9\r\nrotate:90\r\n",
        "", "test");
    ASSERT_NE(atlas, nullptr);
    const AtlasRegion* r = atlas->findRegion("r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, 2);
    EXPECT_EQ(r->y, 3);
    EXPECT_EQ(r->width, 4);
    EXPECT_EQ(r->height, 5);
    EXPECT_TRUE(r->rotated);
    EXPECT_EQ(r->offsetX, 1);
    EXPECT_EQ(r->offsetY, 2);
    EXPECT_EQ(r->originalWidth, 7);
    EXPECT_EQ(r->originalHeight, 9);
    EXPECT_TRUE(atlas->pages()[0].premultipliedAlpha);
    // Without "orig", the original size is the stored size.
    auto plain = Atlas::parse("p.png\nsize: 8,8\nr\nxy: 0,0\nsize: 3,2\n", "", "test");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->regions()[0].originalWidth, 3);
    EXPECT_EQ(plain->regions()[0].originalHeight, 2);
}

TEST(AtlasTest, MalformedTextIsLoggedAndRejected) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each text breaks one rule. The turned 7 x 2 region at y 6 would cover 2 x 7 on the page,
    // ending at 13 of 8 rows; the last region needs 1 + 4 = 5 columns of an original 4 wide.
    const Case cases[] = {
        {"", "no page"},
        {"size: 8,8\n", "before any page"},
        {"p.png\nsize: 8,x\n", "bad value for 'size'"},
        {"p.png\nsize: 8\n", "bad value for 'size'"},
        {"p.png\nformat: RGBA8888\nr\nxy: 0,0\nsize: 2,2\n", "no valid size"},
        {"p.png\nsize: 8,8\nr\nxy: 0,0\nsize: 2,2.5\n", "bad value for 'size'"},
        {"p.png\nsize: 8,8\nr\nxy: 0,0\n", "has no bounds"},
        {"p.png\nsize: 8,8\nr\nxy: 7,0\nsize: 2,2\n", "does not lie on its page"},
        {"p.png\nsize: 8,8\nr\nxy: 0,6\nsize: 7,2\nrotate: true\n", "does not lie on its page"},
        {"p.png\nsize: 8,8\nr\nxy: 0,0\nsize: 2,2\nrotate: 45\n", "bad value for 'rotate'"},
        {"p.png\nsize: 8,8\nr\nxy: 0,0\nsize: 4,4\norig: 4,4\noffset: 1,0\n",
         "does not fit its original size"},
        {"p.png\nsize: 8,8\nr\nbounds: 0,0,2\n", "bad value for 'bounds'"},
        {"p.png\nsize: 99999999999,8\n", "bad value for 'size'"},
    };
    for (const Case& c : cases) {
        LogCatcher log;
        // The name passed as the third argument is what the log prefix checked below must show.
        EXPECT_EQ(Atlas::parse(c.text, "", "bad.atlas"), nullptr) << c.text;
        EXPECT_TRUE(LogCatcher::logged(std::string("atlas bad.atlas: ")) && LogCatcher::logged(c.logged))
            << c.text << "\nlogged:\n"
            << LogCatcher::all();
    }
}

TEST(AtlasTest, LoadResolvesPagesNextToTheAtlasAndNeedsThemToExist) {
    qztest::TempDir dir;
    qztest::writeRaw(dir.file("hero.atlas"), skeltest::kAtlasText);
    LogCatcher log;
    // Only the atlas exists so far, so this failure comes from the missing page image.
    EXPECT_EQ(Atlas::load(dir.file("hero.atlas")), nullptr);
    EXPECT_TRUE(LogCatcher::logged("page image '" + dir.file("page.png") + "' not found"))
        << LogCatcher::all();

    // The content is no image, yet the load succeeds: it needs the page file to exist but does not
    // decode it.
    qztest::writeRaw(dir.file("page.png"), "not decoded here");
    auto atlas = Atlas::load(dir.file("hero.atlas"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pages()[0].path, dir.file("page.png"));

    EXPECT_EQ(Atlas::load(dir.file("absent.atlas")), nullptr);
    EXPECT_TRUE(LogCatcher::logged("cannot read atlas"));
}

}  // namespace
