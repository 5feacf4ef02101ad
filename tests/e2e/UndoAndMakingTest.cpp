// Undo, redo and the fresh page on the real executable (undo_and_making.qzs), and the making of the
// drawing watched in the gallery and picked up again: what each screenshot shows, and that the
// drawing picked up was saved back to its own number with its log beside it.
#include <algorithm>
#include <filesystem>

#include "PlayThrough.h"

namespace {

using qztest::Box;
using qztest::countIn;
using qztest::Rgba;

bool black(const Rgba& c) { return std::max({c.r, c.g, c.b}) < 80; }
bool red(const Rgba& c) { return c.r > 180 && c.g < 90 && c.b < 90; }
// Across the middle of each line.
constexpr Box kBlackLine{550, 296, 650, 304};
constexpr Box kRedLine{550, 496, 650, 504};
constexpr Box kLastLine{550, 646, 650, 654};

class UndoAndMaking : public qztest::PlayThroughTest {};

TEST_F(UndoAndMaking, StrokesComeAndGoAndTheMakingIsWatchedAndPickedUpAgain) {
    const qztest::PlayResult r = play("undo_and_making.qzs");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    auto shot = [this](const char* name) { return loadPng(workDir() + "making-" + std::string(name) + ".png"); };
    struct Expect {
        const char* shot;
        bool blackLine, redLine;
    };
    for (const Expect& e : {Expect{"undo", true, false}, Expect{"redo", true, true}, Expect{"fresh-page", false, false},
                            Expect{"page-back", true, false}, Expect{"detail", true, false},
                            Expect{"replay-start", false, false}, Expect{"replay-end", true, false},
                            Expect{"continued", true, false}}) {
        const engine::DecodedPng png = shot(e.shot);
        EXPECT_EQ(countIn(png, kBlackLine, black) > 100, e.blackLine) << e.shot;
        EXPECT_EQ(countIn(png, kRedLine, red) > 100, e.redLine) << e.shot;
    }
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "savedraw1.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "savedraw1.strokes"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "savedraw2.png")) << "picked up, saved to its own number";
    const engine::DecodedPng saved = loadPng(dataDir() + "savedraw1.png");
    EXPECT_GT(countIn(saved, kLastLine, [](const Rgba& c) { return c.a > 200; }), 100) << "the line drawn after";
}

}  // namespace
