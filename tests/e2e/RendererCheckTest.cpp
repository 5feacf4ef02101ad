// The GL backend on the game's own scenes: play-throughs run with --check-renderer, which draws
// every list (screen and render textures) with gl and again with the CPU backend from the same
// picture, and fails the run on any pixel beyond their tolerance (docs/rendering.md). The log's
// summary gives the counts of excused pixels.
#include <cctype>
#include <cstdio>
#include <string>

#include "PlayThrough.h"

namespace {

class RendererCheck : public qztest::PlayThroughTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RendererCheck, EveryPictureDrawnIsTheCpuBackendsWithinTheTolerance) {
    const qztest::PlayResult r = play(GetParam(), {"--check-renderer"}, 300);
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    const std::size_t at = r.log.find("HOST: renderer check: ");
    ASSERT_NE(at, std::string::npos) << "no comparison was made";
    const std::string summary = r.log.substr(at, r.log.find('\n', at) - at);
    std::printf("[ check    ] %s: %s\n", GetParam(), summary.c_str());
    EXPECT_NE(summary.find(" 0 mismatches"), std::string::npos) << summary;
    long lists = 0;
    ASSERT_EQ(std::sscanf(summary.c_str(), "HOST: renderer check: %ld lists", &lists), 1) << summary;
    EXPECT_GT(lists, 500) << "the run drew too little to prove anything";
}

// The picture list; a guided drawing's steps with strokes, its finale and play; colouring with
// zoom; free drawing with undo; the gallery and its copies.
INSTANTIATE_TEST_SUITE_P(Scenes, RendererCheck,
                         ::testing::Values("startup.qzs", "follow_playthrough.qzs", "colouring.qzs",
                                           "undo_and_making.qzs", "export.qzs"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // "undo_and_making.qzs" -> "UndoAndMaking"
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param; *c && *c != '.'; ++c) {
                                 if (*c == '_') {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(*c)) : *c;
                                 upper = false;
                             }
                             return name;
                         });

}  // namespace
