// Colouring played through the real executable (tests/e2e/colouring.qzs): from the first scene to
// the colouring list, the house opened, every region filled, zoomed and dragged, saved and left
// by the back button. Checked afterwards: the events, the colour file, the saved image, and the
// screenshots (the zoomed picture under the finger's drag, the list showing the coloured house).
// And a locked picture touched in the list (tests/e2e/colouring-unlock.qzs), with the host
// answering the rewarded video as watched or not.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayThrough.h"
#include "game/core/JsonConfig.h"
#include "rapidjson/document.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The pixel at design point (x, y), y up, of a 1334 x 750 screenshot.
Rgb pixelAt(const engine::DecodedPng& shot, double x, double y) {
    const qztest::Rgba c = qztest::shotAt(shot, static_cast<int>(x), static_cast<int>(y));
    return {c.r, c.g, c.b};
}

// Pixels of the screenshot, inside the rectangle, showing one of the colours.
int countColours(const engine::DecodedPng& shot, double left, double bottom, double right, double top,
                 const std::vector<Rgb>& colours) {
    int n = 0;
    for (double y = bottom; y < top; ++y) {
        for (double x = left; x < right; ++x) {
            const Rgb c = pixelAt(shot, x, y);
            for (const Rgb& colour : colours) {
                if (c == colour) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

class ColouringPlayThrough : public qztest::PlayThroughTest {
protected:
    // The region colours of the colour file, in region order; empty when it does not parse.
    std::vector<Rgb> savedColours() const {
        rapidjson::Document doc;
        doc.Parse(qztest::readRaw(dataDir() + "savecolor1").c_str());
        std::vector<Rgb> colours;
        if (!doc.IsObject() || !doc.HasMember("pics") || !doc["pics"].IsArray()) return colours;
        for (const rapidjson::Value& entry : doc["pics"].GetArray()) {
            const rapidjson::Value& rgb = entry["rgb"];
            colours.push_back({rgb[0].GetInt(), rgb[1].GetInt(), rgb[2].GetInt()});
        }
        return colours;
    }
};

TEST_F(ColouringPlayThrough, ColouredPictureIsSavedAndShownInTheList) {
    qztest::PlayResult r = play("colouring.qzs");
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    EXPECT_EQ(r.count({"level", "color_fill", "1"}), 1);
    EXPECT_EQ(r.count({"level", "cf_house", "1"}), 1);
    EXPECT_EQ(r.count({"level", "cf_house", "2"}), 1) << "one congratulation";
    EXPECT_EQ(r.count({"level", "cf_house", "3"}), 0) << "left finished";

    const std::vector<Rgb> colours = savedColours();
    ASSERT_EQ(colours.size(), 13u);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_FALSE(colours[i] == (Rgb{255, 255, 255})) << "region " << i + 1 << " left white";
    }
    const engine::DecodedPng image = loadPng(dataDir() + "savefill1.png");
    EXPECT_EQ(image.width, 1214);
    EXPECT_EQ(image.height, 750);

    // Region 2 (tapped at 844.5, 554.5) after the zoom to 1.44 about (607, 375) and a drag of 29
    // moves of (3.33, -1.67): it shows its colour under the finger's new place, where at zoom 1
    // there was none of it.
    const engine::DecodedPng coloured = loadPng(workDir() + "coloured.png");
    const engine::DecodedPng zoomed = loadPng(workDir() + "zoomed.png");
    EXPECT_EQ(pixelAt(coloured, 844.5, 554.5), colours[1]);
    const double x = 607 + (844.5 - 607) * 1.44 + 29 * 100.0 / 30, y = 375 + (554.5 - 375) * 1.44 - 29 * 50.0 / 30;
    EXPECT_EQ(pixelAt(zoomed, x, y), colours[1]);
    EXPECT_FALSE(pixelAt(coloured, x, y) == colours[1]);

    // The list's middle entry: the outline before, the coloured house after.
    const engine::DecodedPng before = loadPng(workDir() + "list-before.png");
    const engine::DecodedPng after = loadPng(workDir() + "list-after.png");
    const int colouredBefore = countColours(before, 497, 255, 837, 495, colours);
    const int colouredAfter = countColours(after, 497, 255, 837, 495, colours);
    EXPECT_GE(colouredAfter, 5000) << "the list shows the saved colouring";
    EXPECT_LT(colouredBefore, colouredAfter / 10);
}

TEST_F(ColouringPlayThrough, LockedPictureOpensOnlyAfterAWatchedVideo) {
    struct Case {
        const char* ads;
        bool watched;
    };
    for (const Case& c : {Case{"grant", true}, Case{"deny", false}}) {
        SCOPED_TRACE(c.ads);
        qztest::PlayResult r = play("colouring-unlock.qzs", {"--ads", c.ads});
        ASSERT_EQ(r.run.status, 0) << r.run.output;
        EXPECT_EQ(r.count({"level", "cf_mushroom", "1"}), c.watched ? 1 : 0) << "the mushroom house opened";
        JsonConfig unlocks;
        unlocks.loadFile(dataDir() + "update/data/follow_check.json", true);
        EXPECT_EQ(unlocks.getKey("fr30", 0), c.watched ? 1 : 0);
        if (c.watched) {
            EXPECT_EQ(unlocks.getKey("fr1", 0), 1) << "the pictures free from the start stay free";
        }
        std::filesystem::remove_all(dataDir());  // the next case starts from nothing again
    }
}

}  // namespace
