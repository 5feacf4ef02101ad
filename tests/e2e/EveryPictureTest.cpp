// Every guided-drawing picture of the pack drawn in three runs of the real executable that go side
// by side (every_follow_1.qzs ... _3.qzs, written by make_every_picture_script.py, each a third of
// the pictures): each opened from the list (the locked ones through a granted video), painted
// step by step with a pen whose colour its artwork hardly has (green for most), confirmed and
// played. What counts is what the runs left: together they open every picture once; each saved
// page wears the ink inside every piece, each picture is marked drawn, each character plays in the
// pen's colour and walks to a held finger, and the gallery lists exactly the drawings of its run.
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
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
constexpr int kParts = 3;

std::string partScript(int part) { return "every_follow_" + std::to_string(part) + ".qzs"; }

// Whether a pixel is in a pen's colour: the pens the script paints with (its PENS, same tests).
using PenTest = bool (*)(const Rgba&);
bool green(const Rgba& c) { return c.a > 200 && c.g > c.r + 60 && c.g > c.b + 60; }
bool blue(const Rgba& c) { return c.a > 200 && c.b > c.r + 60 && c.b > c.g + 60; }
bool red(const Rgba& c) { return c.a > 200 && c.r > c.g + 60 && c.r > c.b + 60; }
bool purple(const Rgba& c) { return c.a > 200 && c.r > c.g + 40 && c.b > c.g + 40; }
bool anyPen(const Rgba& c) { return green(c) || blue(c) || red(c) || purple(c); }

PenTest penNamed(const std::string& name) {
    if (name == "blue") return blue;
    if (name == "red") return red;
    if (name == "purple") return purple;
    EXPECT_EQ(name, "green") << "a pen the test does not know";
    return green;
}

struct Drawn {
    int number;
    std::string pen;
};

// The guided-drawing pictures a part's script draws and their pens, from its
// "# spine<n>, <tip>: ..., pen <colour>" headings.
std::vector<Drawn> picturesOf(int part) {
    std::ifstream in(std::string(QZ_E2E_SCRIPTS) + "/" + partScript(part));
    const std::regex heading("^# spine([0-9]+), .*, pen ([a-z]+)$");
    std::vector<Drawn> pictures;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, heading)) pictures.push_back({std::stoi(m[1]), m[2]});
    }
    return pictures;
}

// The mean x of the stage's pixels in the pen's colour, or -1 when it has fewer than 2000.
double penCentreX(const engine::DecodedPng& shot, PenTest pen) {
    double sum = 0;
    int n = 0;
    for (int y = kStage.y0; y <= kStage.y1; ++y) {
        for (int x = kStage.x0; x <= kStage.x1; ++x) {
            if (pen(qztest::shotAt(shot, x, y))) sum += x, ++n;
        }
    }
    return n > 2000 ? sum / n : -1;
}

class EveryPicture : public qztest::PlayThroughTest {
protected:
    // Checks the saved page of picture n against the shipped one, piece by piece: the pieces
    // the steps draw are in the pen's colour over 95 % of their artwork (artwork that was not in
    // it before; the soft edge is the rest) with no bare cell anywhere, the pieces no step draws
    // (the eyes) are unchanged.
    void expectInkedPage(int n, PenTest pen) {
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
            int artwork = 0, wasPen = 0, painted = 0, same = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const Rgba before = qztest::pixelAt(shipped, x, y), after = qztest::pixelAt(saved, x, y);
                    if (before.a < 255) continue;
                    ++artwork;
                    wasPen += pen(before);
                    painted += pen(after);
                    same += before.r == after.r && before.g == after.g && before.b == after.b && after.a == 255;
                }
            }
            ASSERT_GT(artwork, 0);
            if (std::find(drawn.begin(), drawn.end(), piece) == drawn.end()) {
                EXPECT_EQ(same, artwork) << "a piece no step draws is kept as shipped";
                continue;
            }
            EXPECT_LT(wasPen, artwork / 10) << "the pen must differ from the artwork for this check";
            EXPECT_GT(painted, artwork * 95 / 100) << painted << " of " << artwork;
            EXPECT_EQ(qztest::unpaintedCells(shipped, saved, {x0, y0, x1 - 1, y1 - 1}, pen), 0)
                << "the scribble left the piece bare somewhere";
        }
    }
};

TEST_F(EveryPicture, ThePartsDrawEveryListedPictureOnce) {
    std::multiset<int> drawn;
    for (int part = 1; part <= kParts; ++part) {
        for (const Drawn& picture : picturesOf(part)) drawn.insert(picture.number);
    }
    std::multiset<int> listed;
    const std::vector<std::string> tips = catalogueTips("data/follow.json");
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // An entry with no tip keeps a number for a picture a later update brings.
        if (!tips[i].empty()) listed.insert(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(drawn, listed) << "regenerate every_follow_*.qzs for the pack";
}

class EveryPicturePart : public EveryPicture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryPicturePart, EachIsDrawnSavedPlayedAndListedInTheGallery) {
    const int part = GetParam();
    const std::vector<std::string> tips = catalogueTips("data/follow.json");
    const std::vector<Drawn> pictures = picturesOf(part);
    ASSERT_FALSE(pictures.empty()) << partScript(part) << " draws no picture";
    JsonConfig unlock;
    unlock.loadFile(kPack + "data/follow_check.json", true);
    int locked = 0;
    for (const Drawn& picture : pictures)
        locked += unlock.getKey(("sp" + std::to_string(picture.number)).c_str(), 0) == 0;
    const int count = static_cast<int>(pictures.size());
    const qztest::PlayResult r = play(partScript(part), {"--ads", "grant"}, 600);
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    // One interstitial after each confirm button, and one more when the gallery's entry draws it.
    EXPECT_GE(r.count({"ad", "1", "0"}), count);
    EXPECT_LE(r.count({"ad", "1", "0"}), count + 1);
    EXPECT_EQ(r.count({"ad", "2", "1"}), locked) << "a video for each locked picture";
    for (const Drawn& picture : pictures) {
        const int n = picture.number;
        const PenTest pen = penNamed(picture.pen);
        ASSERT_LE(n, static_cast<int>(tips.size()));
        const std::string& tip = tips[n - 1];
        SCOPED_TRACE(tip);
        EXPECT_EQ(r.count({"level", "fd_" + tip, "1"}), 1);
        EXPECT_EQ(r.count({"level", "fd_" + tip, "2"}), 1) << "confirmed";
        EXPECT_EQ(r.count({"level", "fd_" + tip, "3"}), 0) << "never left unfinished";
        EXPECT_EQ(setting("spine" + std::to_string(n)), "true");
        expectInkedPage(n, pen);

        // Playing, the character wears the pen's colour; held to the left, the finger draws it there.
        const std::string shots = workDir() + "every-follow-" + std::to_string(n);
        const double playing = penCentreX(loadPng(shots + "-play.png"), pen);
        const double walked = penCentreX(loadPng(shots + "-walk.png"), pen);
        ASSERT_GT(playing, 0) << "no character playing in the pen's colour";
        // In its own outlines: the line art, drawn at the play scale of 0.6, is on screen.
        EXPECT_GT(qztest::countIn(loadPng(shots + "-play.png"), kStage, qztest::isInk),
                  qztest::lineArtInk(kPack, n) / 4);
        EXPECT_NEAR(playing, 667, 80);
        EXPECT_LT(walked, playing - 150) << "1.5 s at 2.8 points a frame is about 250 points";
    }

    // The gallery's guided drawings, stepped through once round: the run's painted characters.
    expectGalleryRound("every-gallery-follow-", count, anyPen, 2000);
}

INSTANTIATE_TEST_SUITE_P(Thirds, EveryPicturePart, ::testing::Range(1, kParts + 1));

}  // namespace
