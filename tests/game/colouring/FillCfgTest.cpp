// The colouring picture configuration: every configuration of the generated pack read as the
// colouring scene reads it (regions in stacking order, outline last, every region on the outline),
// the exact arithmetic on small hand-written files, and broken files that must leave nothing to
// colour instead of crashing.
//
// The pack is the one the build generates beside the tests (<build>/content/pack; see
// PanelFixture.h, which also honours QZ_PACK_DIR).
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "game/colouring/FillCfg.h"
#include "tests/game/widgets/PanelFixture.h"

namespace {

using engine::Vec2;

class FillCfgTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::setLogCapture(true);
        engine::clearCapturedLog();
    }
    void TearDown() override {
        engine::setLogCapture(false);
        PanelTest::TearDown();
    }
    // Writes a configuration into the temporary directory and returns its absolute path.
    std::string put(const std::string& name, const std::string& json) const {
        qztest::writeRaw(tmp.file(name), json);
        return tmp.file(name);
    }
};

void expectPoint(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

TEST_F(FillCfgTest, EveryPackPictureListsItsRegionsThenTheOutlineAndPlacesThemOnIt) {
    int pictures = 0;
    for (int n = 1; files.isFileExist("gaming/frame" + std::to_string(n) + ".json"); ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        ++pictures;
        const std::string outline = "frame" + std::to_string(n);
        FillCfg cfg;
        cfg.loadFile("gaming/" + outline + ".json", n);
        EXPECT_EQ(cfg.frameNo, n);

        ASSERT_GE(cfg.pieceNames.size(), 7u);  // at least six regions and the outline
        EXPECT_EQ(cfg.pieceNames.back(), outline);
        ASSERT_EQ(cfg.pieceIndex.size(), cfg.pieceNames.size());
        for (std::size_t i = 0; i < cfg.pieceNames.size(); ++i) {
            const std::string& name = cfg.pieceNames[i];
            if (i + 1 < cfg.pieceNames.size()) {
                EXPECT_EQ(name, outline + "_" + std::to_string(i + 1));
            }
            EXPECT_EQ(cfg.pieceIndex[name], static_cast<int>(i) + 1) << name;
        }

        // The outline's centre is the middle of its 720 x 680 picture above the skeleton origin,
        // and every region's box, placed by its offset from there, lies on the outline.
        const Vec2 frame = cfg.getFramePos();
        expectPoint(frame, {0, 340}, outline);
        expectPoint(cfg.getPicPos(outline), {0, 0}, outline);
        const rapidjson::Value& skin = cfg.config.get("skins")["default"];
        for (std::size_t i = 0; i + 1 < cfg.pieceNames.size(); ++i) {
            const std::string& name = cfg.pieceNames[i];
            const rapidjson::Value& attachment = skin[name.c_str()][name.c_str()];
            const Vec2 at = cfg.getPicPos(name);
            const float halfW = attachment["width"].GetFloat() / 2,
                        halfH = attachment["height"].GetFloat() / 2;
            EXPECT_GE(at.x - halfW, -360.0f) << name;
            EXPECT_LE(at.x + halfW, 360.0f) << name;
            EXPECT_GE(at.y - halfH, -340.0f) << name;
            EXPECT_LE(at.y + halfH, 340.0f) << name;
        }
    }
    EXPECT_EQ(pictures, 30);
    EXPECT_TRUE(engine::capturedLogLines().empty());
}

TEST_F(FillCfgTest, PiecesKeepDocumentOrderAndPositionsAreRelativeToTheOutline) {
    // Members out of name order, integer and real coordinates, and the outline not at the origin.
    const std::string path =
        put("frame5.json", R"({"skeleton":{},"bones":[{"name":"root"}],"skins":{"default":{
        "frame5_2":{"frame5_2":{"x":130.0,"y":150.0,"width":10,"height":10}},
        "frame5_1":{"frame5_1":{"x":130,"y":150,"rotation":90}},
        "frame5_3":{"frame5_3":{"x":99.5,"y":-20.25}},
        "frame5":{"frame5":{"x":100,"y":200}}},
        "other":{"frame5_9":{"frame5_9":{"x":1,"y":1}}}}})");
    FillCfg cfg;
    cfg.loadFile(path, 5);

    EXPECT_EQ(cfg.pieceNames, (std::vector<std::string>{"frame5_2", "frame5_1", "frame5_3", "frame5"}));
    EXPECT_EQ(cfg.pieceIndex,
              (std::map<std::string, int>{{"frame5_2", 1}, {"frame5_1", 2}, {"frame5_3", 3}, {"frame5", 4}}));
    expectPoint(cfg.getFramePos(), {100, 200}, "outline");
    expectPoint(cfg.getPicPos("frame5_1"), {30, -50}, "integer");
    expectPoint(cfg.getPicPos("frame5_2"), {30, -50}, "real");
    expectPoint(cfg.getPicPos("frame5_3"), {-0.5f, -220.25f}, "fractions");

    // The outline is found by frameNo, which the scene may set after loading.
    cfg.frameNo = 4;
    expectPoint(cfg.getFramePos(), {0, 0}, "no frame4");
    expectPoint(cfg.getPicPos("frame5_1"), {0, 0}, "no frame4");
}

TEST_F(FillCfgTest, BrokenConfigurationsLeaveNothingToColour) {
    struct Case {
        const char* what;
        const char* json;  // null: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not JSON", R"({"skins":{"default":{"frame1":)"},
        {"root an array", R"([{"skins":{}}])"},
        {"no skins", R"({"bones":[]})"},
        {"skins an array", R"({"skins":[{"default":{}}]})"},
        {"no default skin", R"({"skins":{"hat":{"frame1":{"frame1":{"x":1,"y":2}}}}})"},
        {"default skin a string", R"({"skins":{"default":"frame1"}})"},
        {"default skin empty", R"({"skins":{"default":{}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::clearCapturedLog();
        const std::string path = c.json ? put("broken.json", c.json) : tmp.file("absent.json");
        FillCfg cfg;
        cfg.loadFile(path, 1);
        EXPECT_TRUE(cfg.pieceNames.empty());
        EXPECT_TRUE(cfg.pieceIndex.empty());
        expectPoint(cfg.getFramePos(), {0, 0}, c.what);
        expectPoint(cfg.getPicPos("frame1_1"), {0, 0}, c.what);
        EXPECT_FALSE(engine::capturedLogLines().empty());
    }
}

TEST_F(FillCfgTest, PieceWithoutAUsablePositionSitsOnTheOutline) {
    const std::string path = put("frame2.json", R"({"skins":{"default":{
        "frame2_1":7,
        "frame2_2":{"other":{"x":5,"y":5}},
        "frame2_3":{"frame2_3":{"x":5}},
        "frame2_4":{"frame2_4":{"x":"5","y":5}},
        "frame2_5":{"frame2_5":{"x":15,"y":25}},
        "frame2":{"frame2":{"x":10,"y":20}}}}})");
    FillCfg cfg;
    cfg.loadFile(path, 2);
    ASSERT_EQ(cfg.pieceNames.size(), 6u);  // listed all the same: they are members of the skin
    for (const char* name : {"frame2_1", "frame2_2", "frame2_3", "frame2_4", "frame2_9"}) {
        expectPoint(cfg.getPicPos(name), {0, 0}, name);
    }
    expectPoint(cfg.getPicPos("frame2_5"), {5, 5}, "good piece");
}

TEST_F(FillCfgTest, ReloadingRebuildsTheListsAndAFailedLoadKeepsThem) {
    FillCfg cfg;
    cfg.loadFile(put("a.json", R"({"skins":{"default":{"frame3_1":{},"frame3_2":{},"frame3":{}}}})"), 3);
    // A document without pieces replaces the old one but not the lists.
    cfg.loadFile(put("empty.json", R"({"skins":{"default":{}}})"), 3);
    EXPECT_EQ(cfg.config.get("skins")["default"].MemberCount(), 0u);
    EXPECT_EQ(cfg.pieceNames, (std::vector<std::string>{"frame3_1", "frame3_2", "frame3"}));
    EXPECT_EQ(cfg.pieceIndex.size(), 3u);

    cfg.loadFile(put("b.json", R"({"skins":{"default":{"frame4_1":{},"frame4":{}}}})"), 4);
    EXPECT_EQ(cfg.pieceNames, (std::vector<std::string>{"frame4_1", "frame4"}));
    EXPECT_EQ(cfg.pieceIndex, (std::map<std::string, int>{{"frame4_1", 1}, {"frame4", 2}}));
}

TEST_F(FillCfgTest, LoadingConstructorReadsTheDocumentOnly) {
    FillCfg cfg("gaming/frame1.json");
    EXPECT_EQ(cfg.frameNo, 1);
    EXPECT_TRUE(cfg.pieceNames.empty());
    EXPECT_TRUE(cfg.pieceIndex.empty());
    expectPoint(cfg.getFramePos(), {0, 340}, "frame1");

    FillCfg empty;
    EXPECT_EQ(empty.frameNo, 1);
    expectPoint(empty.getFramePos(), {0, 0}, "empty");
}

}  // namespace
