// Exports on the real executable (export.qzs): the gallery's export buttons write standard PNGs
// into the pictures folder under qzdraw/, read back here with plain libpng; the host hears
// ("share", path, kind). The free drawing is then deleted by holding the question's tick.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlayThrough.h"
#include "tests/support/PlainPng.h"

#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the content pack"
#endif

namespace {

class Export : public qztest::PlayThroughTest {};

TEST_F(Export, GalleryCopiesAreStandardPicturesInThePicturesFolder) {
    // A finished guided drawing of picture 1 (its working files are the shipped ones).
    std::filesystem::create_directories(dataDir());
    for (const char* suffix : {".json", ".atlas", ".png"}) {
        std::filesystem::copy_file(std::string(QZ_PACK_DIR) + "/boss/spine1" + suffix, dataDir() + "spine1" + suffix);
    }
    qztest::writeRaw(dataDir() + "settings.json", "{\"spine1\": true}");
    const std::string pictures = tmp.file("pictures/");
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);

    const qztest::PlayResult r = play("export.qzs");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    const std::string drawing = pictures + "qzdraw/drawing-1.png";
    const std::string character = pictures + "qzdraw/character-1.png";
    EXPECT_EQ(r.count({"share", drawing, "draw"}), 1) << r.log;
    EXPECT_EQ(r.count({"share", character, "follow"}), 1) << r.log;

    // The free drawing on its white page: the yellow stroke where it was drawn, white elsewhere,
    // opaque everywhere; no dark fringe along the stroke.
    const qztest::PlainPng draw = qztest::readPlainPng(drawing);
    ASSERT_TRUE(draw.ok());
    EXPECT_EQ(draw.width, 1334);
    EXPECT_EQ(draw.height, 750);
    int yellow = 0, dark = 0;
    for (int row = 0; row < draw.height; ++row) {
        for (int x = 0; x < draw.width; ++x) {
            const std::uint8_t* p = draw.at(x, row);
            ASSERT_EQ(p[3], 255);
            yellow += p[0] > 240 && p[1] > 200 && p[2] < 60;
            dark += p[0] < 200;  // yellow over white never darkens red
        }
    }
    EXPECT_GT(yellow, 3000);
    EXPECT_EQ(dark, 0);
    const std::uint8_t* page = draw.at(100, 100);
    EXPECT_EQ(page[0] + page[1] + page[2], 3 * 255);

    // The guided drawing as the character on its stage: a full picture with the orange cat in it,
    // and none of the buttons (the blue back button of the screen is not in the copy).
    const qztest::PlainPng follow = qztest::readPlainPng(character);
    ASSERT_TRUE(follow.ok());
    EXPECT_EQ(follow.width, 1334);
    int orange = 0;
    for (int row = 0; row < follow.height; ++row) {
        for (int x = 0; x < follow.width; ++x) {
            const std::uint8_t* p = follow.at(x, row);
            orange += p[0] > 200 && p[1] > 120 && p[1] < 190 && p[2] < 110;
        }
    }
    EXPECT_GT(orange, 5000) << "no character";
    // Over the back button's square (top left) the copy differs from the screen; over the middle
    // of the sky, away from the buttons and the tip, it is the same.
    const engine::DecodedPng screen = loadPng(workDir() + "export-follow.png");
    auto differing = [&](int x0, int row0, int x1, int row1) {
        int n = 0;
        for (int row = row0; row < row1; ++row) {
            for (int x = x0; x < x1; ++x) {
                const qztest::Rgba shown = qztest::pixelAt(screen, x, row);
                const std::uint8_t* copy = follow.at(x, row);
                n += std::abs(shown.r - copy[0]) + std::abs(shown.g - copy[1]) + std::abs(shown.b - copy[2]) > 60;
            }
        }
        return n;
    };
    EXPECT_GT(differing(40, 40, 120, 120), 2000) << "the buttons are part of the copy";
    EXPECT_LT(differing(450, 150, 900, 200), 100) << "the stage is not the one shown";

    // Deleting waited for the held tick: a quick tap kept the drawing.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "savedraw1.png"));
    const engine::DecodedPng asked = loadPng(workDir() + "export-asked.png");
    EXPECT_LT(qztest::shotAt(asked, 100, 375).r, 200) << "the question was not open after the quick tap";
}

}  // namespace
