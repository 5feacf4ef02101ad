// JsonConfig saves under faults (a full disk, a file where the folder should be, a number JSON
// cannot hold, the process killed during the write): the save says it failed and the file saved
// before survives. And what fuzzing found: numbers that did not read back as the numbers written.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/core/JsonConfig.h"
#include "engine/base/Log.h"
#include "fuzz/entries/JsonConfigEntry.h"
#include "tests/support/FaultInjection.h"
#include "tests/support/KeptInputs.h"
#include "tests/support/TempDir.h"

namespace {

class JsonConfigFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    qztest::TempDir dir;
};

TEST_F(JsonConfigFaultTest, AFailedSaveSaysSoAndKeepsThePreviousFile) {
    struct Fault {
        const char* what;
        std::function<bool(JsonConfig& doc, const std::string& path)> save;
    };
    const std::vector<Fault> faults = {
        {"disk full part-way",
         [](JsonConfig& doc, const std::string& path) {
             qztest::DiskFullAfter full(16);
             return doc.saveFile(path, true);
         }},
        {"a number JSON cannot hold",
         [](JsonConfig& doc, const std::string& path) {
             doc.setKey("bad", std::numeric_limits<float>::infinity());
             return doc.saveFile(path, true);
         }},
    };
    const std::string path = dir.file("follow_check.json");
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        JsonConfig doc;
        doc.setKey("sp3", 1);
        ASSERT_TRUE(doc.saveFile(path, true));
        const std::string previous = qztest::readRaw(path);
        doc.setKey("sp7", std::string(256, 'x'));
        engine::clearCapturedLog();
        EXPECT_FALSE(fault.save(doc, path));
        EXPECT_FALSE(engine::capturedLogLines().empty());
        EXPECT_EQ(qztest::readRaw(path), previous);
        EXPECT_EQ(qztest::namesIn(dir.path()), std::vector<std::string>{"follow_check.json"});
    }

    qztest::writeRaw(dir.file("update"), "a file where the folder should be");
    EXPECT_FALSE(JsonConfig().saveFile(dir.file("update/follow_check.json"), true));
}

TEST_F(JsonConfigFaultTest, AProcessKilledDuringASaveLeavesThePreviousFile) {
    const std::string path = dir.file("savecolor3");
    JsonConfig doc;
    doc.setKey("color1", 255);
    ASSERT_TRUE(doc.saveFile(path, false));
    const std::string previous = qztest::readRaw(path);

    doc.setKey("color2", std::string(4096, 'c'));
    EXPECT_EQ(qztest::killedDuringWrite([&] { doc.saveFile(path, false); }, 16), SIGXFSZ);
    EXPECT_EQ(qztest::readRaw(path), previous);
    JsonConfig reloaded(path);
    EXPECT_EQ(reloaded.getKey("color1", 0), 255);
    EXPECT_FALSE(reloaded.has("color2"));
}

// Catalogues come with content updates from the server. Arrays nested a million deep must not
// exhaust the stack in the parser; a document deeper than 64 levels (walking and writing it would
// recurse that deep) or with a number the parser reads as infinite (no save could write it back)
// is refused like text that does not parse. Found by fuzzing, all three.
TEST_F(JsonConfigFaultTest, ADocumentNoSaveCouldWriteBackIsRefused) {
    auto nested = [](int levels) { return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}"; };
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"a million open arrays", std::string(1000000, '['), false},
        {"65 levels", nested(65), false},
        {"64 levels", nested(64), true},
        {"a number beyond the double range", R"({"a":[1,-9e308]})", false},
        {"the largest double", R"({"a":1.7976931348623157e308})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qztest::writeRaw(dir.file("follow.json"), c.text);
        JsonConfig doc;
        doc.setKey("kept", 1);
        engine::clearCapturedLog();
        doc.loadFile(dir.file("follow.json"), false);
        EXPECT_EQ(doc.has("a"), c.loads);
        EXPECT_EQ(doc.has("kept"), !c.loads);
        EXPECT_EQ(engine::capturedLogLines().size(), c.loads ? 0u : 1u);
    }
}

// JsonConfig reads numbers with RapidJSON's default conversion, which may miss a written double
// by a unit in the last place; a float the game stored still reads back as that float. The kept
// inputs are what fuzzing found: a 59-digit number that came back a unit off, a long fraction near
// the underflow limit on which RapidJSON's full-precision conversion reads out of bounds, and a
// number the default conversion reads as infinite.
TEST_F(JsonConfigFaultTest, NumbersReadBackAsTheGameNeedsThem) {
    const float floats[] = {2.0021813895709784e-7f, 3.178669549797064e-10f, -5.77522211268913e-33f,
                            8.957242632911383e-24f, 0.00010545463737798855f, 0.1f};
    for (float value : floats) {
        SCOPED_TRACE(value);
        JsonConfig doc;
        doc.setKey("scale", value);
        ASSERT_TRUE(doc.saveFile(dir.file("f.json"), false));
        EXPECT_EQ(static_cast<float>(JsonConfig(dir.file("f.json")).get("scale").GetDouble()), value);
    }
    for (const qztest::KeptInput& input : qztest::keptInputs(qztest::casesBeside(__FILE__), "json_config")) {
        EXPECT_EQ(qzfuzz::feedJsonConfig(input.bytes), "") << input.name;
    }
}

}  // namespace
