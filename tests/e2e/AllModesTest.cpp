// A whole session on the real executable (allmodes.qzs): from the home screen into each mode, one
// work made in each (a free drawing saved, a colouring picture filled and saved on the way out, a
// guided drawing finished and confirmed), then all three found in the gallery, each in its own
// view, and opened from there: the guided drawing playing with the gallery's back arrow and delete
// button, the other two full size in the detail panel.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayThrough.h"

namespace {

using qztest::Box;
using qztest::countIn;
using qztest::Rgba;
using qztest::shotAt;

bool dark(const Rgba& c) { return std::max({c.r, c.g, c.b}) < 100; }
bool near(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}
constexpr Box kMiddleFrame{500, 290, 830, 540};  // inside the frame of the gallery item in the middle
constexpr Box kBackButton{35, 625, 125, 715};
constexpr Box kDeleteButton{35, 35, 125, 125};
constexpr Box kScreen{0, 0, 1333, 749};

class AllModes : public qztest::PlayThroughTest {};

TEST_F(AllModes, OneWorkInEachModeIsFoundInTheGallery) {
    // Every frame of the run, drawn only where it changed, is also drawn in full and compared.
    const qztest::PlayResult r = play("allmodes.qzs", {"--check-redraw"});
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    for (const qztest::HostEvent& event : std::vector<qztest::HostEvent>{{"level", "enter_homepage", "1"},
                                                                         {"level", "free_draw", "1"},
                                                                         {"level", "color_fill", "1"},
                                                                         {"level", "cf_house", "1"},
                                                                         {"level", "fd_fish", "1"},
                                                                         {"level", "fd_fish", "2"}}) {
        EXPECT_EQ(r.count(event), 1) << event[1] << " " << event[2];
    }
    EXPECT_EQ(r.count({"level", "gallery", "1"}), 3)
        << "empty, then with the works, and again after the fish played";
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "savedraw1.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "savefill1.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "savecolor1"));
    EXPECT_EQ(setting("spine3"), "true");

    // Each view shows its work in the middle: the fish in green, the zigzag's dark line, the house
    // in the red its wall was given. The gallery's paper has no dark pixel.
    auto view = [this](const char* name) { return loadPng(workDir() + "allmodes-gallery-" + name + ".png"); };
    const Rgba wall = shotAt(loadPng(workDir() + "allmodes-colouring.png"), 667, 375);
    ASSERT_TRUE(wall.r > wall.g + 100 && wall.r > wall.b + 100) << "the wall was not filled red";
    EXPECT_EQ(countIn(view("empty"), kMiddleFrame, dark), 0);
    EXPECT_GT(
        countIn(view("follow"), kMiddleFrame, [](const Rgba& c) { return c.g > c.r + 60 && c.g > c.b + 60; }),
        3000);
    EXPECT_GT(countIn(view("draw"), kMiddleFrame, dark), 100);
    EXPECT_GT(countIn(view("fill"), kMiddleFrame, [&](const Rgba& c) { return near(c, wall); }), 1000);

    // The fish plays as opened from the gallery: the back arrow (blue) and the delete button (red).
    const engine::DecodedPng play = loadPng(workDir() + "allmodes-gallery-play.png");
    EXPECT_GT(countIn(play, kBackButton, [](const Rgba& c) { return c.b > c.r + 50; }), 1500) << "back arrow";
    EXPECT_GT(countIn(play, kDeleteButton, [](const Rgba& c) { return c.r > c.b + 50; }), 1500)
        << "delete button";

    // The free drawing full size: the zigzag where it was drawn, on white.
    const engine::DecodedPng drawing = loadPng(workDir() + "allmodes-gallery-draw-detail.png");
    EXPECT_GT(countIn(drawing, Box{397, 397, 403, 403}, dark), 0) << "no stroke at (400, 400)";
    const Rgba page = shotAt(drawing, 400, 200);
    EXPECT_TRUE(page.r > 240 && page.g > 240 && page.b > 240);

    // The coloured picture full size.
    const engine::DecodedPng coloured = loadPng(workDir() + "allmodes-gallery-fill-detail.png");
    EXPECT_GT(countIn(coloured, kScreen, [&](const Rgba& c) { return near(c, wall); }), 20000);
}

}  // namespace
