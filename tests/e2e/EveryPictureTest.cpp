// Every guided-drawing picture of the pack drawn in one run of the real executable
// (every_follow.qzs, written by make_every_picture_script.py): each opened from the list (the
// locked ones through a granted video), painted green step by step, confirmed and played. What
// counts is what the run left: each saved page wears the ink inside every piece, each picture is
// marked drawn, each character plays in green and walks to a held finger, and the gallery lists
// exactly the ten drawings.
#include <algorithm>
#include <string>
#include <vector>

#include "PlayThrough.h"
#include "game/core/JsonConfig.h"
#include "rapidjson/document.h"

#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the content pack"
#endif

namespace {

using qztest::Box;
using qztest::Rgba;

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
constexpr Box kStage{150, 0, 1100, 749};  // between the left buttons and the action buttons

// The green of the pen the script picks.
bool green(const Rgba& c) { return c.a > 200 && c.g > c.r + 60 && c.g > c.b + 60; }

// The mean x of the green pixels of the stage, or -1 when it has none.
double greenCentreX(const engine::DecodedPng& shot) {
    double sum = 0;
    int n = 0;
    for (int y = kStage.y0; y <= kStage.y1; ++y) {
        for (int x = kStage.x0; x <= kStage.x1; ++x) {
            if (green(qztest::shotAt(shot, x, y))) sum += x, ++n;
        }
    }
    return n > 2000 ? sum / n : -1;
}

class EveryPicture : public qztest::PlayThroughTest {
protected:
    // Checks the saved page of picture n against the shipped one, piece by piece: the pieces
    // the steps draw are green over 95 % of their artwork (artwork that was not green before;
    // the soft edge is the rest) with no bare cell anywhere, the pieces no step draws (the eyes)
    // are unchanged.
    void expectInkedPage(int n) {
        const std::string name = "spine" + std::to_string(n);
        SCOPED_TRACE(name);
        const engine::DecodedPng shipped = loadPng(kPack + "boss/" + name + ".png");
        const engine::DecodedPng saved = loadPng(dataDir() + name + ".png");
        ASSERT_EQ(saved.width, shipped.width);
        ASSERT_EQ(saved.height, shipped.height);
        JsonConfig steps, atlas;
        steps.loadFile(kPack + "spine_skin/skin_" + name + ".json", false);
        atlas.loadFile(kPack + "boss/" + name + "_atlas.json", false);
        std::vector<std::string> drawn;
        for (const rapidjson::Value& step : steps.get("steps").GetArray()) {
            for (const rapidjson::Value& piece : step.GetArray()) drawn.push_back(piece.GetString());
        }
        ASSERT_FALSE(drawn.empty());
        for (const rapidjson::Value& pic : atlas.get("pics").GetArray()) {
            const std::string piece = pic["name"].GetString();
            SCOPED_TRACE(piece);
            const int x0 = pic["x"].GetInt(), y0 = pic["y"].GetInt();
            const int x1 = x0 + pic["width"].GetInt(), y1 = y0 + pic["height"].GetInt();
            int artwork = 0, wasGreen = 0, painted = 0, same = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const Rgba before = qztest::pixelAt(shipped, x, y), after = qztest::pixelAt(saved, x, y);
                    if (before.a < 255) continue;
                    ++artwork;
                    wasGreen += green(before);
                    painted += green(after);
                    same += before.r == after.r && before.g == after.g && before.b == after.b && after.a == 255;
                }
            }
            ASSERT_GT(artwork, 0);
            if (std::find(drawn.begin(), drawn.end(), piece) == drawn.end()) {
                EXPECT_EQ(same, artwork) << "a piece no step draws is kept as shipped";
                continue;
            }
            EXPECT_LT(wasGreen, artwork / 10) << "the pen must differ from the artwork for this check";
            EXPECT_GT(painted, artwork * 95 / 100) << painted << " of " << artwork;
            EXPECT_EQ(qztest::unpaintedCells(shipped, saved, {x0, y0, x1 - 1, y1 - 1}, green), 0)
                << "the scribble left the piece bare somewhere";
        }
    }
};

TEST_F(EveryPicture, EachIsDrawnSavedPlayedAndListedInTheGallery) {
    const std::vector<std::string> pictures = catalogueTips("data/follow.json");
    ASSERT_EQ(pictures.size(), 10u) << "every_follow.qzs draws ten; regenerate it for the pack";
    const qztest::PlayResult r = play("every_follow.qzs", {"--ads", "grant"}, 600);
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    // One interstitial after each confirm button, and one more when the gallery's entry draws it.
    EXPECT_GE(r.count({"ad", "1", "0"}), 10);
    EXPECT_LE(r.count({"ad", "1", "0"}), 11);
    EXPECT_EQ(r.count({"ad", "2", "1"}), 4) << "a video for each locked picture";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string tip = pictures[i];
        SCOPED_TRACE(tip);
        EXPECT_EQ(r.count({"level", "fd_" + tip, "1"}), 1);
        EXPECT_EQ(r.count({"level", "fd_" + tip, "2"}), 1) << "confirmed";
        EXPECT_EQ(r.count({"level", "fd_" + tip, "3"}), 0) << "never left unfinished";
        EXPECT_EQ(setting("spine" + std::to_string(n)), "true");
        expectInkedPage(n);

        // Playing, the character wears the pen's green; held to the left, the finger draws it there.
        const std::string shots = workDir() + "every-follow-" + std::to_string(n);
        const double playing = greenCentreX(loadPng(shots + "-play.png"));
        const double walked = greenCentreX(loadPng(shots + "-walk.png"));
        ASSERT_GT(playing, 0) << "no green character playing";
        // In its own outlines: the line art, drawn at the play scale of 0.6, is on screen.
        EXPECT_GT(qztest::countIn(loadPng(shots + "-play.png"), kStage, qztest::isInk),
                  qztest::lineArtInk(kPack, n) / 4);
        EXPECT_NEAR(playing, 667, 80);
        EXPECT_LT(walked, playing - 150) << "1.5 s at 2.8 points a frame is about 250 points";
    }

    // The gallery's guided drawings, stepped through once round: ten green characters.
    expectGalleryRound("every-gallery-follow-", static_cast<int>(pictures.size()), green, 2000);
}

}  // namespace
