// A guided drawing played through by the real executable (follow_playthrough.qzs, written by
// make_follow_script.py): the fish opened from the list, every step painted green, confirmed,
// played and left. What counts is what the run left behind: the saved page wears the strokes where
// the pieces are, with no bare cell, and keeps the eyes' own artwork, the picture is marked drawn,
// the host heard each stage once, the first stroke showed through the demonstration, the character
// played in its own outlines and walked, and the list shows the drawing.
#include <fstream>
#include <sstream>

#include "PlayThrough.h"
#include "rapidjson/document.h"

#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the content pack"
#endif

namespace {

using qztest::HostEvent;

using qztest::pixelAt;
using qztest::Rgba;

// The green of the pen the script picks, told apart from the fish's orange, white and black.
bool green(const Rgba& c) { return c.a > 200 && c.g > c.r + 60 && c.g > c.b + 60; }
// Green pixels in the screenshot's box (design points, y up, as the script's coordinates).
int greenIn(const engine::DecodedPng& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += green(qztest::shotAt(shot, x, y));
    }
    return n;
}
// The mean x of the green pixels of a screenshot, or -1 when it has none.
double greenCentreX(const engine::DecodedPng& shot) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 150; x < 1100; ++x) {  // between the left buttons and the action buttons
            if (green(pixelAt(shot, x, y))) sum += x, ++n;
        }
    }
    return n ? sum / n : -1;
}

class FollowPlayThrough : public qztest::PlayThroughTest {
protected:
    static std::string packFile(const std::string& name) {
        std::ifstream in(std::string(QZ_PACK_DIR) + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    engine::DecodedPng packPng(const std::string& name) const {
        const std::string bytes = packFile(name);
        engine::DecodedPng png;
        EXPECT_TRUE(
            engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name, png));
        return png;
    }
};

TEST_F(FollowPlayThrough, DrawingTheFishSavesItPlaysItAndShowsItInTheList) {
    // Every frame of the run, drawn only where it changed, is also drawn in full and compared.
    const qztest::PlayResult r = play("follow_playthrough.qzs", {"--check-redraw"});
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    EXPECT_EQ(r.count({"level", "fd_fish", "1"}), 1);
    EXPECT_EQ(r.count({"level", "fd_fish", "2"}), 1);
    EXPECT_EQ(r.count({"ad", "1", "0"}), 1) << "one interstitial after the confirm button showed";
    EXPECT_EQ(r.count({"level", "fd_fish", "3"}), 0) << "the drawing was not left unfinished";
    EXPECT_EQ(setting("spine3"), "true");

    // The saved page: the shipped page's size, each piece's rectangle painted where its artwork
    // is, the eyes (kept as drawn) exactly as shipped.
    const engine::DecodedPng shipped = packPng("boss/spine3.png");
    const engine::DecodedPng saved = loadPng(dataDir() + "spine3.png");
    ASSERT_EQ(saved.width, shipped.width);
    ASSERT_EQ(saved.height, shipped.height);
    rapidjson::Document atlas;
    atlas.Parse(packFile("boss/spine3_atlas.json").c_str());
    ASSERT_TRUE(atlas.IsObject());
    for (const auto& pic : atlas["pics"].GetArray()) {
        const std::string name = pic["name"].GetString();
        SCOPED_TRACE(name);
        const int x0 = pic["x"].GetInt(), y0 = pic["y"].GetInt();
        const int w = pic["width"].GetInt(), h = pic["height"].GetInt();
        int artwork = 0, painted = 0, same = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const Rgba before = pixelAt(shipped, x, y), after = pixelAt(saved, x, y);
                if (before.a < 255) continue;
                ++artwork;
                painted += green(after);
                same += before.r == after.r && before.g == after.g && before.b == after.b && after.a == 255;
            }
        }
        ASSERT_GT(artwork, 0);
        if (name == "pic_eyes") {
            EXPECT_EQ(same, artwork);
        } else {
            EXPECT_GT(painted, artwork * 95 / 100) << painted << " of " << artwork;
            EXPECT_EQ(qztest::unpaintedCells(shipped, saved, {x0, y0, x0 + w - 1, y0 + h - 1}, green), 0)
                << "the scribble left the piece bare somewhere";
        }
    }

    // The first stroke, 6 s after it began, with the demonstration back over it: still plain.
    const qztest::Box stage{150, 0, 1100, 749};
    EXPECT_GT(qztest::countIn(loadPng(workDir() + "follow-demo.png"), stage, green), 3000);

    // Play: the green fish at the character's place, then nearer the finger held to the left.
    const engine::DecodedPng playing = loadPng(workDir() + "follow-play.png");
    const engine::DecodedPng walked = loadPng(workDir() + "follow-walk.png");
    const double before = greenCentreX(playing), after = greenCentreX(walked);
    EXPECT_NEAR(before, 667, 60);
    // On its stage: sky above it, not the white page the child drew on.
    const Rgba sky = qztest::shotAt(playing, 667, 720);
    EXPECT_GT(sky.b, sky.r + 20) << "no stage behind the character";
    EXPECT_EQ(qztest::shotAt(loadPng(workDir() + "follow-step1.png"), 667, 720).r, 255) << "drawn on white";
    // It wears its own outlines: the line art (drawn at the play scale of 0.6) is on screen.
    EXPECT_GT(qztest::countIn(playing, stage, qztest::isInk),
              qztest::lineArtInk(std::string(QZ_PACK_DIR) + "/", 3) / 4);
    EXPECT_LT(after, before - 150) << "1.5 s at 2.8 points a frame is about 250 points";

    // The list's middle card: the shipped fish before, the green one after.
    EXPECT_EQ(greenIn(loadPng(workDir() + "follow-list-before.png"), 480, 260, 850, 555), 0);
    // (Its outlines take their share of the card.)
    EXPECT_GT(greenIn(loadPng(workDir() + "follow-list.png"), 480, 260, 850, 555), 15000);
}

}  // namespace
