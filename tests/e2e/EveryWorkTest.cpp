// Every colouring picture of the pack filled completely and ten free drawings made, in three
// runs of the real executable that go side by side (every_work_1.qzs ... _3.qzs, written by
// make_every_picture_script.py, each a third of the colouring list; the first also makes the
// drawings), each then stepping through the gallery's views. Checked afterwards: the three parts
// together open every picture once; each picture's colour file has no white region left and its
// image was saved, the ten drawings are numbered 1 ... 10 and each holds ink, and the gallery
// lists exactly the works of its run.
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

namespace {

using qztest::Rgba;

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
constexpr int kFreeDrawings = 10;
constexpr int kParts = 3;

std::string partScript(int part) { return "every_work_" + std::to_string(part) + ".qzs"; }

// The colouring pictures a part's script opens, from its "# frame<n>, <tip>: ..." headings.
std::vector<int> picturesOf(int part) {
    std::ifstream in(std::string(QZ_E2E_SCRIPTS) + "/" + partScript(part));
    const std::regex heading("^# frame([0-9]+), ");
    std::vector<int> numbers;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, heading)) numbers.push_back(std::stoi(m[1]));
    }
    return numbers;
}

bool dark(const Rgba& c) { return std::max({c.r, c.g, c.b}) < 100; }
bool colourful(const Rgba& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80; }

class EveryWork : public qztest::PlayThroughTest {
protected:
    // How many regions colouring picture n has: its configuration's slots but the outline.
    static int regionCount(int n) {
        JsonConfig config;
        config.loadFile(kPack + "gaming/frame" + std::to_string(n) + ".json", false);
        const rapidjson::Value& slots = config.get("slots");
        return slots.IsArray() ? static_cast<int>(slots.Size()) - 1 : 0;
    }
};

TEST_F(EveryWork, ThePartsOpenEveryColouringPictureOnce) {
    std::multiset<int> opened;
    for (int part = 1; part <= kParts; ++part) {
        for (int n : picturesOf(part)) opened.insert(n);
    }
    std::multiset<int> all;
    for (std::size_t n = 1; n <= catalogueTips("data/frame.json").size(); ++n)
        all.insert(static_cast<int>(n));
    EXPECT_EQ(opened, all) << "regenerate every_work_*.qzs for the pack";
}

class EveryWorkPart : public EveryWork, public ::testing::WithParamInterface<int> {};

TEST_P(EveryWorkPart, ItsColouringsAndDrawingsAreSavedAndListedInTheGallery) {
    const int part = GetParam();
    const std::vector<std::string> tips = catalogueTips("data/frame.json");
    const std::vector<int> pictures = picturesOf(part);
    ASSERT_FALSE(pictures.empty()) << partScript(part) << " opens no picture";
    const int drawings = part == 1 ? kFreeDrawings : 0;
    const qztest::PlayResult r = play(partScript(part), {"--ads", "grant"}, 300);
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    for (int n : pictures) {
        ASSERT_LE(n, static_cast<int>(tips.size()));
        const std::string& tip = tips[n - 1];
        SCOPED_TRACE(tip);
        EXPECT_EQ(r.count({"level", "cf_" + tip, "1"}), 1);
        EXPECT_EQ(r.count({"level", "cf_" + tip, "2"}), 1) << "every region filled";
        JsonConfig colours;
        colours.loadFile(dataDir() + "savecolor" + std::to_string(n), false);
        const rapidjson::Value& pics = colours.get("pics");
        ASSERT_TRUE(pics.IsArray()) << "no colour file";
        ASSERT_EQ(static_cast<int>(pics.Size()), regionCount(n));
        for (rapidjson::SizeType k = 0; k < pics.Size(); ++k) {
            const rapidjson::Value& rgb = pics[k]["rgb"];
            EXPECT_FALSE(rgb[0].GetInt() == 255 && rgb[1].GetInt() == 255 && rgb[2].GetInt() == 255)
                << "region " << k + 1 << " left white";
        }
        const engine::DecodedPng image = loadPng(dataDir() + "savefill" + std::to_string(n) + ".png");
        EXPECT_EQ(image.width, 1214);
        EXPECT_EQ(image.height, 750);
    }

    // The drawings, numbered from 1 without a gap, each with its zigzag's ink.
    for (int n = 1; n <= drawings; ++n) {
        SCOPED_TRACE("savedraw" + std::to_string(n));
        const engine::DecodedPng drawing = loadPng(dataDir() + "savedraw" + std::to_string(n) + ".png");
        int ink = 0;
        for (int y = 0; y < drawing.height; ++y) {
            for (int x = 0; x < drawing.width; ++x) {
                const Rgba c = qztest::pixelAt(drawing, x, y);
                ink += c.a > 128 && dark(c);
            }
        }
        EXPECT_GT(ink, 1000);
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "savedraw" + std::to_string(drawings + 1) + ".png"));

    // Both gallery views, stepped through once round: the zigzags, and the coloured pictures.
    if (drawings) expectGalleryRound("every-gallery-draw-", drawings, dark, 100);
    expectGalleryRound("every-gallery-fill-", static_cast<int>(pictures.size()), colourful, 3000);
}

INSTANTIATE_TEST_SUITE_P(Thirds, EveryWorkPart, ::testing::Range(1, kParts + 1));

}  // namespace
