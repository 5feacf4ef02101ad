// JsonConfig: plain and scrambled files, failed loads that keep the document, member order on write,
// defaults on a missing member or on a root that is no object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/core/JsonConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

// The tests put small files into a temporary folder, by hand or through saveFile, and check what
// JsonConfig answers or the exact bytes it leaves on disk. SetUp makes that folder the assets
// root, so a bare name such as good.json is found there, while saves are given the full path from
// dir.file. Logging to stderr is off during a test because refused loads log a line, and TearDown
// switches it back on for whatever runs next.
class JsonConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().setAssetsRoot(dir.path());
        engine::setLogToStderr(false);
    }
    void TearDown() override { engine::setLogToStderr(true); }

    // Members are destroyed in reverse order of declaration, so this has to stay above sandbox_
    // for the folder to outlast the engine.
    qztest::TempDir dir;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its folder
};

TEST_F(JsonConfigTest, ScrambledFileIsThePlainTextXoredAndLoadsBack) {
    JsonConfig doc;
    doc.setKey("sp12", 1);
    // 0.75 has an exact binary form, so it is written as 0.75; 0.1f would come out with a long
    // tail of digits.
    doc.setKey("scale", 0.75f);
    doc.setKey("name", std::string("spine3"));
    doc.saveFile(dir.file("plain.json"), false);
    doc.saveFile(dir.file("scrambled.json"), true);

    std::string plain = qztest::readRaw(dir.file("plain.json"));
    std::string scrambled = qztest::readRaw(dir.file("scrambled.json"));
    EXPECT_EQ(plain, R"({"sp12":1,"scale":0.75,"name":"spine3"})");
    // Fatal on a mismatch, because the loop below indexes scrambled by the length of plain.
    ASSERT_EQ(scrambled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The key restarts every seven bytes, so byte 9 is paired with key[2]. Without the casts,
        // a scrambled byte above 0x7F would be negative where char is signed and would not match
        // the XOR result.
        ASSERT_EQ(static_cast<unsigned char>(scrambled[i]),
                  static_cast<unsigned char>(plain[i]) ^ JsonConfig::key[i % 7])
            << "byte " << i;
    }

    JsonConfig back;
    back.loadFile(dir.file("scrambled.json"), true);
    EXPECT_EQ(back.getKey("sp12", 0), 1);
    EXPECT_EQ(back.get("scale").GetDouble(), 0.75);
    EXPECT_STREQ(back.get("name").GetString(), "spine3");
}

TEST_F(JsonConfigTest, LoadingInTheWrongFormLeavesAFreshDocumentEmpty) {
    qztest::writeRaw(dir.file("plain.json"), R"({"sp1":1})");
    JsonConfig source;
    source.loadFile("plain.json", false);
    // Shows that the file loads in its right form, so the failures below come from the wrong flag
    // and not from a missing file.
    ASSERT_TRUE(source.has("sp1"));
    source.saveFile(dir.file("scrambled.json"), true);

    struct Case {
        const char* file;
        bool scrambled;
    };
    for (Case c : {Case{"plain.json", true}, Case{"scrambled.json", false}}) {
        SCOPED_TRACE(c.file);
        JsonConfig doc;
        doc.loadFile(c.file, c.scrambled);
        EXPECT_TRUE(doc.document().IsNull());
        EXPECT_FALSE(doc.has("sp1"));
        EXPECT_EQ(doc.getKey("sp1", 0), 0);
    }
}

TEST_F(JsonConfigTest, FailedLoadKeepsThePreviousContent) {
    qztest::writeRaw(dir.file("good.json"), R"({"picCount":3})");
    qztest::writeRaw(dir.file("empty.json"), "");
    qztest::writeRaw(dir.file("broken.json"), R"({"picCount":)");
    JsonConfig doc("good.json");
    ASSERT_EQ(doc.getKey("picCount", 0), 3);

    // One document goes through all four failures in turn: no such file, no name, no text and text
    // cut off after the colon.
    for (const char* bad : {"missing.json", "", "empty.json", "broken.json"}) {
        SCOPED_TRACE(bad);
        engine::setLogCapture(true);
        doc.loadFile(bad, false);
        auto lines = engine::capturedLogLines();
        engine::setLogCapture(false);
        EXPECT_EQ(doc.getKey("picCount", 0), 3);
        ASSERT_FALSE(lines.empty());
        // rfind limited to position 0 is a prefix test. Only the last line counts, so a load may
        // log other lines before it.
        EXPECT_EQ(lines.back().rfind("JSON: ", 0), 0u) << lines.back();
    }
}

TEST_F(JsonConfigTest, EmptyDocumentAnswersWithDefaults) {
    qztest::writeRaw(dir.file("data.json"), R"({"label":"x","ratio":2.5,"steps":[[1],[2]]})");
    JsonConfig fresh;
    JsonConfig missing("nowhere.json");
    JsonConfig loaded("data.json");

    // A document never loaded and one whose load failed must answer alike.
    for (JsonConfig* doc : {&fresh, &missing}) {
        EXPECT_FALSE(doc->has("steps"));
        EXPECT_TRUE(doc->get("steps").IsNull());
        EXPECT_TRUE(doc->get("steps", 0).IsNull());
        EXPECT_EQ(doc->getKey("steps", 7), 7);
    }
    EXPECT_EQ(loaded.getKey("missing", 7), 7);
    // Members that hold no integer read as the default too, rather than as garbage.
    EXPECT_EQ(loaded.getKey("label", 7), 7);
    EXPECT_EQ(loaded.getKey("ratio", 7), 7);
    EXPECT_EQ(loaded.getKey(nullptr, 7), 7);

    // Index 1 picks [2] out of [[1],[2]], and its element 0 is 2.
    EXPECT_EQ(loaded.get("steps", 1)[0].GetInt(), 2);
    // With two elements, 2 is the first index past the end. A bad index, or an index into a
    // string, gives null.
    EXPECT_TRUE(loaded.get("steps", 2).IsNull());
    EXPECT_TRUE(loaded.get("steps", -1).IsNull());
    EXPECT_TRUE(loaded.get("label", 0).IsNull());
}

TEST_F(JsonConfigTest, SetKeyOverwritesInPlaceAndAppendsNewKeys) {
    qztest::writeRaw(dir.file("unlock.json"), "{\n  \"a\": 1,\n  \"b\": 2,\n  \"c\": 3\n}\n");
    JsonConfig doc("unlock.json");
    // The keys are set in the order b, d, a, yet the file reads a, b, c, d: an overwritten member
    // keeps its place even when its type changes, and only d is appended.
    doc.setKey("b", std::string("x"));
    doc.setKey("d", 4);
    doc.setKey("a", 5.5f);
    doc.saveFile(dir.file("out.json"), false);
    EXPECT_EQ(qztest::readRaw(dir.file("out.json")), R"({"a":5.5,"b":"x","c":3,"d":4})");
}

TEST_F(JsonConfigTest, FloatsAreWrittenAsDoublesThatReadBackExactly) {
    const float values[] = {0.1f, 1.0f / 3.0f, -2.5f, 1e-7f, 123456.789f, 3.4e38f};
    JsonConfig doc;
    for (float v : values) {
        doc.setKey("v", v);
        doc.saveFile(dir.file("f.json"), false);
        std::string text = qztest::readRaw(dir.file("f.json"));
        SCOPED_TRACE(text);
        ASSERT_EQ(text.rfind("{\"v\":", 0), 0u);
        // The prefix checked above is five characters long, so the number starts at offset 5, and
        // strtod stops at the closing brace.
        EXPECT_EQ(std::strtod(text.c_str() + 5, nullptr), static_cast<double>(v));
        JsonConfig back(dir.file("f.json"));
        EXPECT_EQ(back.get("v").GetDouble(), static_cast<double>(v));
    }
    doc.setKey("v", 0.1f);
    doc.saveFile(dir.file("f.json"), false);
    EXPECT_EQ(qztest::readRaw(dir.file("f.json")), R"({"v":0.10000000149011612})");
}

TEST_F(JsonConfigTest, RootThatIsNoObjectFindsNothingAndIsReplacedOnWrite) {
    for (const char* text : {"[1,2,3]", "42", "\"sp1\"", "null"}) {
        SCOPED_TRACE(text);
        qztest::writeRaw(dir.file("odd.json"), text);
        JsonConfig doc("odd.json");
        EXPECT_FALSE(doc.has("sp1"));
        EXPECT_TRUE(doc.get("sp1").IsNull());
        EXPECT_TRUE(doc.get("sp1", 0).IsNull());
        EXPECT_EQ(doc.getKey("sp1", 9), 9);
        // Setting a key on such a root discards the old value, so nothing of [1,2,3] reaches the
        // saved file.
        doc.setKey("sp1", 1);
        doc.saveFile(dir.file("odd_out.json"), false);
        EXPECT_EQ(qztest::readRaw(dir.file("odd_out.json")), R"({"sp1":1})");
    }
}

TEST_F(JsonConfigTest, UpdateDirectoryIsSearchedBeforeTheAssets) {
    qztest::TempDir update;
    engine::FileUtils::instance().setSearchPaths({update.path()});
    qztest::writeRaw(dir.file("follow.json"), R"({"version":1})");
    qztest::writeRaw(update.file("follow.json"), R"({"version":2})");
    EXPECT_EQ(JsonConfig("follow.json").getKey("version", 0), 2);
    // A full path bypasses the search order, so the assets copy is still reachable.
    EXPECT_EQ(JsonConfig(dir.file("follow.json")).getKey("version", 0), 1);
}

TEST_F(JsonConfigTest, NumberJsonCannotHoldDoesNotOverwriteAGoodFile) {
    const std::string path = dir.file("save.json");
    qztest::writeRaw(path, R"({"sp3":1})");
    JsonConfig doc(path);
    doc.setKey("bad", std::numeric_limits<float>::quiet_NaN());
    doc.saveFile(path, true);
    // The save asked for the scrambled form, so finding the plain text again proves that the file
    // was not touched.
    EXPECT_EQ(qztest::readRaw(path), R"({"sp3":1})");

    // Replacing the NaN makes the same document writable again, with sp3 still in it from the
    // load.
    doc.setKey("bad", 1);
    doc.saveFile(path, false);
    EXPECT_EQ(qztest::readRaw(path), R"({"sp3":1,"bad":1})");
}

}  // namespace
