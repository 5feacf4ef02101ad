// Every colouring picture of the pack filled completely and ten free drawings made, in one run of
// the real executable (every_work.qzs, written by make_every_picture_script.py), then both
// gallery views stepped through. Checked afterwards: each picture's colour file has no white
// region left and its image was saved, the ten drawings are numbered 1 ... 10 and each holds ink,
// and the gallery lists exactly those works.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayThrough.h"
#include "core/JsonConfig.h"
#include "rapidjson/document.h"

#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the content pack"
#endif

namespace {

using qztest::Rgba;

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
constexpr int kFreeDrawings = 10;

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

TEST_F(EveryWork, EveryColouringAndTenDrawingsAreSavedAndListedInTheGallery) {
    const std::vector<std::string> tips = catalogueTips("data/frame.json");
    ASSERT_EQ(tips.size(), 9u) << "every_work.qzs fills nine; regenerate it for the pack";
    const qztest::PlayResult r = play("every_work.qzs", {"--ads", "grant"}, 300);
    ASSERT_EQ(r.run.status, 0) << r.run.output;

    for (std::size_t i = 0; i < tips.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        SCOPED_TRACE(tips[i]);
        EXPECT_EQ(r.count({"level", "cf_" + tips[i], "1"}), 1);
        EXPECT_EQ(r.count({"level", "cf_" + tips[i], "2"}), 1) << "every region filled";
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
    for (int n = 1; n <= kFreeDrawings; ++n) {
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
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "savedraw11.png"));

    // Both gallery views, stepped through once round: the zigzags, and the coloured pictures.
    expectGalleryRound("every-gallery-draw-", kFreeDrawings, dark, 100);
    expectGalleryRound("every-gallery-fill-", static_cast<int>(tips.size()), colourful, 3000);
}

}  // namespace
