// Choosing the pixel kernels' path: QZ_SIMD's values, the fallbacks and their warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/SimdPath.h"

namespace {

using engine::SimdPath;

// Checks how a path is picked by name, switched while running and taken from the environment, with
// the engine's own list of available paths as the yardstick. The lookup below tells each test
// whether to expect the path it asked for or the fallback. The log is captured around each test,
// so a fallback can also be checked for its warning.
bool available(SimdPath path) {
    const auto paths = engine::availableSimdPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

class SimdPathTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    // The captured log piles up, so a test clears it before each call it wants to judge.
    bool warned() {
        for (const engine::LogEntry& entry : engine::capturedLogEntries()) {
            if (entry.level == engine::LogLevel::Warning && entry.text.find("QZ_SIMD") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(SimdPathTest, EveryAvailablePathCanBeForcedAndTheRestFallBackToTheFastestWithAWarning) {
    // The list is expected to run from fastest to slowest, with the portable path last.
    const SimdPath fastest = engine::availableSimdPaths().front();
    EXPECT_EQ(engine::availableSimdPaths().back(), SimdPath::Portable);
    EXPECT_EQ(engine::chooseSimdPath(nullptr), fastest);
    EXPECT_EQ(engine::chooseSimdPath(""), fastest);
    // Null and empty both count as no choice, so neither may warn.
    EXPECT_FALSE(warned());
    for (SimdPath path : {SimdPath::Portable, SimdPath::Sse2, SimdPath::Avx2, SimdPath::Neon}) {
        const char* name = engine::simdPathName(path);
        ASSERT_EQ(engine::simdPathNamed(name), path);
        engine::clearCapturedLog();
        EXPECT_EQ(engine::chooseSimdPath(name), available(path) ? path : fastest) << name;
        EXPECT_EQ(warned(), !available(path)) << name;
    }
    // Names must match exactly: other letter case or a trailing space makes them unknown.
    for (const char* unknown : {"AVX2", "sse4", "portable ", "fastest"}) {
        engine::clearCapturedLog();
        EXPECT_EQ(engine::chooseSimdPath(unknown), fastest) << unknown;
        EXPECT_TRUE(warned()) << unknown;
    }
}

TEST_F(SimdPathTest, SwitchingToAPathThisMachineLacksChangesNothing) {
    const SimdPath before = engine::activeSimdPath();
    for (SimdPath path : {SimdPath::Portable, SimdPath::Sse2, SimdPath::Avx2, SimdPath::Neon}) {
        // Starting from Portable each time makes a refused switch show as Portable still active,
        // not as a leftover of the previous round.
        ASSERT_TRUE(engine::setSimdPath(SimdPath::Portable));
        EXPECT_EQ(engine::setSimdPath(path), available(path));
        EXPECT_EQ(engine::activeSimdPath(), available(path) ? path : SimdPath::Portable);
    }
    // The active path outlives the test, so later tests get back the one they started with.
    engine::setSimdPath(before);
}

// The suites run once per path with QZ_SIMD set (tests/CMakeLists.txt): the variable must take hold.
TEST_F(SimdPathTest, TheEnvironmentsPathIsTheActiveOne) {
    const char* forced = std::getenv("QZ_SIMD");
    if (!forced || !*forced) GTEST_SKIP() << "QZ_SIMD not set";
    const auto named = engine::simdPathNamed(forced);
    ASSERT_TRUE(named && available(*named)) << forced;
    EXPECT_EQ(engine::activeSimdPath(), *named);
}

}  // namespace
