// The game drawn on every pixel-kernel path this machine has (QZ_SIMD): the same scripted session
// must give the same screenshots, pixel for pixel, on each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/render/SimdPath.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace {

// Plays tests/e2e/<script> headless on `path` in a fresh directory and returns the screenshots.
std::vector<engine::DecodedPng> playOn(engine::SimdPath path, const std::string& script,
                                       const std::vector<std::string>& screenshots) {
    // Each call gets its own directory: the screenshots have the same names on every path, so a
    // shared one could let a picture from an earlier run pass for this one's.
    qztest::TempDir tmp;
    const std::string output = tmp.file("qzdraw-output.txt");
    const std::vector<std::string> args{"--headless", "--script", std::string(QZ_E2E_SCRIPTS) + "/" + script,
                                        "--data", tmp.file("data/")};
    // The path is chosen through the child's environment alone. The child works in the temporary
    // directory, so the script's relative screenshot names land where they are read back below.
    const qztest::RunResult run = qztest::finishProgram(
        qztest::startProgram(QZDRAW_BINARY, args, {std::string("QZ_SIMD=") + engine::simdPathName(path)}, output,
                             tmp.path()),
        output, 120);
    // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
    // After a failed run the loop still reports which pictures are missing.
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<engine::DecodedPng> pictures(screenshots.size());
    for (std::size_t i = 0; i < screenshots.size(); ++i) {
        const std::string bytes = qztest::readRaw(tmp.file(screenshots[i]));
        EXPECT_TRUE(engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                      screenshots[i], pictures[i]))
            << screenshots[i] << " on " << engine::simdPathName(path);
    }
    return pictures;
}

// The first available path gives the reference and each later one is compared with it. With a
// single path the loop doesn't run, and only the run itself and its screenshots are checked.
void expectTheSameOnEveryPath(const std::string& script, const std::vector<std::string>& screenshots) {
    const std::vector<engine::SimdPath> paths = engine::availableSimdPaths();
    const std::vector<engine::DecodedPng> reference = playOn(paths.front(), script, screenshots);
    for (std::size_t p = 1; p < paths.size(); ++p) {
        const std::vector<engine::DecodedPng> pictures = playOn(paths[p], script, screenshots);
        for (std::size_t i = 0; i < screenshots.size(); ++i) {
            // The byte loop indexes both pictures with the same b, so unequal sizes have to stop
            // here.
            ASSERT_EQ(pictures[i].rgba.size(), reference[i].rgba.size()) << screenshots[i];
            int differing = 0;
            for (std::size_t b = 0; b < pictures[i].rgba.size(); b += 4) {
                // Four bytes are one RGBA pixel, compared exactly and with alpha. A pixel that is
                // off in three channels still counts once.
                differing += std::memcmp(&pictures[i].rgba[b], &reference[i].rgba[b], 4) != 0;
            }
            EXPECT_EQ(differing, 0) << screenshots[i] << ": pixels differing between "
                                    << engine::simdPathName(paths.front()) << " and " << engine::simdPathName(paths[p]);
        }
    }
}

TEST(KernelPaths, AGuidedStepWithStrokesLooksTheSameOnEveryPath) {
    expectTheSameOnEveryPath("kernel_paths_guided.qzs", {"list.png", "guided.png"});
}

TEST(KernelPaths, AColouredZoomedPictureLooksTheSameOnEveryPath) {
    expectTheSameOnEveryPath("kernel_paths_colouring.qzs", {"coloured.png", "zoomed.png"});
}

}  // namespace
