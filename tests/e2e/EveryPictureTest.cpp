// Every guided-drawing picture the game can list, drawn in three runs of the real executable that
// go side by side, each with the content update installed (every_follow_1.qzs ... _3.qzs, written
// by make_every_picture_script.py, each a third of the update's catalogue: the shipped pictures
// and those the update brings): each opened from the list (the locked ones through a granted
// video), painted green step by step, confirmed and played. What counts is what the runs left:
// together they open every picture once; each saved page wears the ink inside every piece, each
// picture is marked drawn, each character plays in green and walks to a held finger, and the
// gallery lists exactly the drawings of its run.
#include <algorithm>
#include <filesystem>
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
#ifndef QZ_UPDATE_DIR
#error "QZ_UPDATE_DIR must name the content update"
#endif

namespace {

using qztest::Box;
using qztest::Rgba;

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
// The update's files: once installed, the game reads every picture from there.
const std::string kUpdateFiles = std::string(QZ_UPDATE_DIR) + "/files/";
constexpr int kParts = 3;

std::string partScript(int part) { return "every_follow_" + std::to_string(part) + ".qzs"; }

// The guided-drawing pictures a part's script opens, from its "# spine<n>, <tip>: ..." headings.
std::vector<int> picturesOf(int part) {
    std::ifstream in(std::string(QZ_E2E_SCRIPTS) + "/" + partScript(part));
    const std::regex heading("^# spine([0-9]+), ");
    std::vector<int> numbers;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, heading)) numbers.push_back(std::stoi(m[1]));
    }
    return numbers;
}

// The tips of the update's catalogue, picture 1 first.
std::vector<std::string> updateTips() {
    JsonConfig doc;
    doc.loadFile(kUpdateFiles + "data/follow.json", true);
    std::vector<std::string> tips;
    for (const rapidjson::Value& entry : doc.get("anims").GetArray()) tips.push_back(entry["tip"].GetString());
    return tips;
}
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
    // The update as the game leaves it once downloaded: its files under the writable directory's
    // update area, which the game searches before the pack.
    void installUpdate() {
        std::filesystem::create_directories(dataDir() + "update");
        std::filesystem::copy(kUpdateFiles, dataDir() + "update", std::filesystem::copy_options::recursive);
    }

    // Checks the saved page of picture n against the shipped one, piece by piece: the pieces
    // the steps draw are green over 95 % of their artwork (artwork that was not green before;
    // the soft edge is the rest) with no bare cell anywhere, the pieces no step draws (the eyes)
    // are unchanged.
    void expectInkedPage(int n) {
        const std::string name = "spine" + std::to_string(n);
        SCOPED_TRACE(name);
        const engine::DecodedPng shipped = loadPng(kUpdateFiles + "boss/" + name + ".png");
        const engine::DecodedPng saved = loadPng(dataDir() + name + ".png");
        ASSERT_EQ(saved.width, shipped.width);
        ASSERT_EQ(saved.height, shipped.height);
        JsonConfig steps, atlas;
        steps.loadFile(kUpdateFiles + "spine_skin/skin_" + name + ".json", false);
        atlas.loadFile(kUpdateFiles + "boss/" + name + "_atlas.json", false);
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

TEST_F(EveryPicture, ThePartsOpenEveryGuidedPictureOnce) {
    std::multiset<int> opened;
    for (int part = 1; part <= kParts; ++part) {
        for (int n : picturesOf(part)) opened.insert(n);
    }
    std::multiset<int> all;
    for (std::size_t n = 1; n <= updateTips().size(); ++n) all.insert(static_cast<int>(n));
    EXPECT_EQ(opened, all) << "regenerate every_follow_*.qzs for the pack and the update";
}

class EveryPicturePart : public EveryPicture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryPicturePart, EachIsDrawnSavedPlayedAndListedInTheGallery) {
    const std::vector<std::string> tips = updateTips();
    const std::vector<int> pictures = picturesOf(GetParam());
    ASSERT_FALSE(pictures.empty()) << partScript(GetParam()) << " opens no picture";
    JsonConfig unlocks;
    unlocks.loadFile(kPack + "data/follow_check.json", true);
    int locked = 0;
    for (int n : pictures) locked += unlocks.getKey(("sp" + std::to_string(n)).c_str(), 0) == 0;
    installUpdate();
    const qztest::PlayResult r = play(partScript(GetParam()), {"--ads", "grant"}, 300);
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    // One interstitial after each confirm button, and one more when the gallery's entry draws it.
    const int count = static_cast<int>(pictures.size());
    EXPECT_GE(r.count({"ad", "1", "0"}), count);
    EXPECT_LE(r.count({"ad", "1", "0"}), count + 1);
    EXPECT_EQ(r.count({"ad", "2", "1"}), locked) << "a video for each locked picture";
    for (int n : pictures) {
        ASSERT_LE(n, static_cast<int>(tips.size()));
        const std::string& tip = tips[n - 1];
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
                  qztest::lineArtInk(kUpdateFiles, n) / 4);
        EXPECT_NEAR(playing, 667, 80);
        EXPECT_LT(walked, playing - 150) << "1.5 s at 2.8 points a frame is about 250 points";
    }

    // The gallery's guided drawings, stepped through once round: the run's green characters.
    expectGalleryRound("every-gallery-follow-", count, green, 2000);
}

INSTANTIATE_TEST_SUITE_P(Thirds, EveryPicturePart, ::testing::Range(1, kParts + 1));

}  // namespace
