// Every input the fuzzers turned up (cases/TARGET/, see docs/fuzzing.md) replayed through the
// parser entry it was found with: each must load or be refused without a crash and keep the
// entry's promises. scripts/fuzz replays the same files under the sanitizers before it fuzzes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/ui/LayoutLoader.h"
#include "fuzz/entries/LayoutEntry.h"
#include "fuzz/entries/ManifestEntry.h"
#include "fuzz/entries/PropertyListEntry.h"
#include "fuzz/entries/SkeletonEntry.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/KeptInputs.h"

namespace {

struct Target {
    const char* name;
    std::string (*feed)(const std::string& bytes);
};

class FuzzRegressionTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegressionTest, EveryKeptInputIsHandled) {
    for (const qztest::KeptInput& input : qztest::keptInputs(qztest::casesBeside(__FILE__), GetParam().name)) {
        EXPECT_EQ(GetParam().feed(input.bytes), "") << input.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzRegressionTest,
                         ::testing::Values(Target{"layout", qzfuzz::feedLayout},
                                           Target{"manifest", qzfuzz::feedManifest},
                                           Target{"plist", qzfuzz::feedPropertyList}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// Found with a manifest of almost nothing but "[" (58 thousand of them): the recursive JSON parser ran out
// of stack. A million levels is refused, or read, by every JSON parser of outside data.
TEST(JsonNestingTest, AMillionLevelsDoNotExhaustTheStack) {
    const std::string deep(1000000, '[');
    const std::string atlas = "\npage.png\nsize: 64,32\na1\n  xy: 0, 0\n  size: 8, 4\n";
    EXPECT_EQ(qzfuzz::feedManifest(deep), "");
    EXPECT_EQ(qzfuzz::feedSkeleton(atlas + '\0' + deep), "");
    EXPECT_EQ(qzfuzz::feedLayout(R"({"version": 1, "root": )" + deep), "");
}

// Found with a text box 7e73 points tall: a layout number beyond the float range turned infinite and
// reached the text layout as not-a-number. Such a value is now ignored like any out-of-range one.
TEST(LayoutNumbersTest, ANumberBeyondTheFloatRangeIsIgnoredWithALine) {
    struct Case {
        const char* keys;
        std::function<bool(const engine::Node&)> keptDefault;
    };
    const std::vector<Case> cases = {
        {R"("size": [1334, 1e39])", [](const engine::Node& n) { return n.contentSize().height == 0.0f; }},
        {R"("position": [-1e39, 5])", [](const engine::Node& n) { return n.position().x == 0.0f; }},
        {R"("scale": 1e39)", [](const engine::Node& n) { return n.scaleX() == 1.0f; }},
        {R"("scale": [2, -1e39])", [](const engine::Node& n) { return n.scaleY() == 1.0f; }},
        {R"("rotation": 1e300)", [](const engine::Node& n) { return n.rotation() == 0.0f; }},
    };
    qztest::EngineSandbox sandbox;  // takes the loaded layouts with it
    engine::setLogToStderr(false);
    engine::setLogCapture(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        engine::clearCapturedLog();
        engine::Node* root = engine::LayoutLoader::loadFromString(
            std::string(R"({"version": 1, "root": {"type": "Node", )") + c.keys + "}}", "numbers.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(c.keptDefault(*root));
        ASSERT_EQ(engine::capturedLogLines().size(), 1u);
        EXPECT_EQ(engine::capturedLogLines()[0].rfind("LAYOUT: numbers.csb: ", 0), 0u);
    }
    engine::setLogCapture(false);
    engine::setLogToStderr(true);
}

}  // namespace
