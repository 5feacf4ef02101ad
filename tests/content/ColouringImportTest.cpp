// The line-drawing importer on drawings made here with cairo: a clean house, a scanned-looking
// drawing on noisy paper with specks and a gap in its lines, and an SVG face. Each becomes the next
// colouring picture with the regions a child sees, and the real colouring scene, opened on it from
// the update area, fills exactly the region under each tap. Bad input is refused with a message
// and leaves the writable directory empty.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/colouring/FillSceneFixture.h"
#include "content/import/ColouringImport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A white page of w x h with black lines drawn by `draw`, written as a PNG at `path`.
template <typename Draw>
void drawPng(const std::string& path, int w, int h, Draw draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 6);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

void house(cairo_t* cr) {
    cairo_rectangle(cr, 300, 300, 600, 400);  // wall
    cairo_move_to(cr, 260, 300);              // roof on the wall's top line
    cairo_line_to(cr, 600, 80);
    cairo_line_to(cr, 940, 300);
    cairo_close_path(cr);
    cairo_rectangle(cr, 380, 380, 140, 120);  // window
    cairo_rectangle(cr, 640, 520, 140, 180);  // door, standing on the wall's foot
    cairo_new_sub_path(cr);
    cairo_arc(cr, 1080, 130, 70, 0, 2 * kPi);  // sun
    cairo_stroke(cr);
}

// A pencil drawing scanned on grey, grainy paper: a circle whose line has a gap `gap` px wide, a
// square, stray dark specks and a tiny closed loop too small to colour.
void scanned(cairo_t* cr, double gap) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    std::uint32_t seed = 12345;
    auto random = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < 750; ++y) {
        for (int x = 0; x < 1214; ++x) {
            const std::uint32_t v = 255 - 10 - random() % 30;  // paper: 215 ... 245
            px[y * stride + x] = 0xff000000u | v << 16 | v << 8 | v;
        }
    }
    for (int i = 0; i < 400; ++i) px[(random() % 750) * stride + random() % 1214] = 0xff202020u;
    cairo_surface_mark_dirty(s);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
    cairo_set_line_width(cr, 5);
    const double r = 250, half = (gap / 2) / r;
    cairo_arc(cr, 350, 375, r, half, 2 * kPi - half);
    cairo_stroke(cr);
    cairo_rectangle(cr, 720, 180, 380, 380);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 900, 650, 7, 0, 2 * kPi);
    cairo_stroke(cr);
}

const char* const kFaceSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="500">
  <g fill="none" stroke="#111" stroke-width="8">
    <circle cx="300" cy="250" r="220"/>
    <circle cx="220" cy="200" r="35"/>
    <circle cx="380" cy="200" r="35"/>
    <ellipse cx="300" cy="350" rx="90" ry="40"/>
  </g>
</svg>)";

class ColouringImportTest : public fill::FillSceneTest {
protected:
    std::string fixture(const std::string& name) const { return tmp.file("in/" + name); }
    void SetUp() override {
        FillSceneTest::SetUp();
        std::filesystem::create_directories(tmp.file("in"));
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(fixture(name), std::ios::binary) << text;
    }
    static int writtenFiles(const std::string& dir) {
        int n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            n += entry.is_regular_file() && entry.path().filename() != "settings.json";
        return n;
    }

    // Opens the imported picture n in the colouring scene, found through the update area as the
    // game finds it, and taps each region once where it shows: exactly that region takes the colour.
    void expectEachTapFillsItsRegion(int n, int regions) {
        files.setSearchPaths({QzGlobal::getInstance()->getUpdateDir()});
        QzGlobal::getInstance()->fillId = n;
        open();
        waitReady();
        ASSERT_EQ(fillScene->regionCount, regions);
        const auto shot = render();
        for (int i = 1; i <= regions; ++i) {
            SCOPED_TRACE("region " + std::to_string(i));
            const fill::Vec2 at = ownPoint(i, *shot);
            ASSERT_GE(at.x, 0) << "the region shows nowhere";
            const std::vector<engine::Color3B> before = fillScene->colors;
            const engine::Color3B colour = fillScene->fillColor;
            tap(at);
            director.runFrames(1);
            for (int j = 1; j <= regions; ++j) {
                if (j == i)
                    EXPECT_EQ(fillScene->colors[j - 1], colour);
                else
                    EXPECT_EQ(fillScene->colors[j - 1], before[j - 1]) << "region " << j << " changed too";
            }
            // (After the last one the "all coloured" tip covers the middle of the screen.)
            if (i < regions) {
                EXPECT_EQ(fill::FillSceneTest::rgbAt(*render(), at), colour);
            }
        }
    }
};

TEST_F(ColouringImportTest, DrawingsBecomeTheNextPicturesWithTheirRegionsEachFilledByATap) {
    drawPng(fixture("house.png"), 1214, 750, house);
    drawPng(fixture("scan.png"), 1214, 750, [](cairo_t* cr) { scanned(cr, 2); });
    writeText("face.svg", kFaceSvg);
    struct Case {
        const char* file;
        int regions;
    };
    const Case cases[] = {{"house.png", 5}, {"scan.png", 2}, {"face.svg", 4}};
    int number = 30;  // the shipped pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const content::ImportResult result = content::importColouring(fixture(c.file), "");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.number, ++number);
        EXPECT_EQ(result.regions, c.regions);
        expectEachTapFillsItsRegion(number, c.regions);
    }

    // Listed in the update copy of the catalogue after the shipped ones, free, each with its tag.
    JsonConfig catalogue, unlocks;
    catalogue.loadFile(QzGlobal::getInstance()->getFramePath(), true);
    unlocks.loadFile(QzGlobal::getInstance()->getUnlockPath(false), true);
    ASSERT_EQ(catalogue.get("anims").Size(), 33u);
    EXPECT_STREQ(catalogue.get("anims", 30)["tip"].GetString(), "my_house");
    EXPECT_STREQ(catalogue.get("anims", 32)["name"].GetString(), "face");
    for (int n = 31; n <= 33; ++n) EXPECT_EQ(unlocks.getKey(("fr" + std::to_string(n)).c_str(), 0), 1);
    EXPECT_EQ(unlocks.getKey("fr1", 0), 1) << "the shipped flags are kept";
}

TEST_F(ColouringImportTest, SmallGapsAreClosedAndWiderOnesLetTheColourOut) {
    struct Case {
        double gap;
        int regions;  // the circle leaks into the outside once its gap is too wide
    };
    for (const Case c : {Case{2, 2}, Case{3, 2}, Case{14, 1}}) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        drawPng(fixture("gap.png"), 1214, 750, [&](cairo_t* cr) { scanned(cr, c.gap); });
        const content::ImportResult result = content::importColouring(fixture("gap.png"), "gap");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.regions, c.regions);
    }
}

TEST_F(ColouringImportTest, BadDrawingsAreRefusedWithAMessageAndWriteNothing) {
    writeText("notes.txt", "shopping: milk, bread");
    writeText("empty.png", "");
    writeText("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=");
    drawPng(fixture("black.png"), 300, 200, [](cairo_t* cr) { cairo_paint(cr); });
    drawPng(fixture("blank.png"), 300, 200, [](cairo_t*) {});
    drawPng(fixture("tiny.png"), 8, 8,
            [](cairo_t* cr) { cairo_rectangle(cr, 1, 1, 5, 5), cairo_stroke(cr); });
    drawPng(fixture("zigzag.png"), 600, 400, [](cairo_t* cr) {
        cairo_move_to(cr, 50, 50);
        for (int i = 1; i < 10; ++i) cairo_line_to(cr, 50 + i * 55, i % 2 ? 350 : 50);
        cairo_stroke(cr);
    });
    drawPng(fixture("grid.png"), 1000, 1000, [](cairo_t* cr) {  // 20 x 20 = 400 cells
        cairo_set_line_width(cr, 3);
        for (int i = 0; i <= 20; ++i) {
            cairo_move_to(cr, 10 + i * 49, 10), cairo_line_to(cr, 10 + i * 49, 990);
            cairo_move_to(cr, 10, 10 + i * 49), cairo_line_to(cr, 990, 10 + i * 49);
        }
        cairo_stroke(cr);
    });
    // A PNG whose header claims 100000 x 100000 pixels: refused before anything is decoded.
    drawPng(fixture("huge.png"), 64, 64, [](cairo_t*) {});
    {
        std::fstream png(fixture("huge.png"), std::ios::in | std::ios::out | std::ios::binary);
        png.seekp(16);
        const char size[8] = {0, 1, static_cast<char>(0x86), static_cast<char>(0xa0),
                              0, 1, static_cast<char>(0x86), static_cast<char>(0xa0)};
        png.write(size, 8);
    }
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.png", "does not exist"}, {"notes.txt", "not a PNG or SVG"},
        {"empty.png", "is empty"},         {"broken.svg", "not a readable SVG"},
        {"black.png", "nearly all dark"},  {"blank.png", "no lines"},
        {"tiny.png", "too small"},         {"huge.png", "too large"},
        {"zigzag.png", "no closed shape"}, {"grid.png", "more than 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const content::ImportResult result = content::importColouring(fixture(c.file), "");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("nothing was imported"), std::string::npos) << result.message;
        EXPECT_EQ(writtenFiles(files.writablePath()), 0);
    }
    EXPECT_FALSE(content::importColouring(fixture("zigzag.png"), std::string(81, 'x')).ok)
        << "an absurd name";
}

}  // namespace
