// The gallery's detail view and the making of a work: the play button is offered only for a work
// whose log is whole and belongs to the very file shown; playing shows the work being made in place
// of the picture and ends on it; a free drawing can be picked up again; deleting takes the log along.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/SceneFixture.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "game/freedraw/DrawScene.h"
#include "game/shared/StrokeLog.h"
#include "game/widgets/UIHoldConfirm.h"

namespace {

using engine::Vec2;

class GalleryReplayTest : public scenes::SceneTest {
protected:
    std::string drawing(int n) const { return QzGlobal::getInstance()->getSaveName(n, 1); }
    // A drawing on disk (64 x 48 unless said) with a log of one red stroke across it.
    void saveDrawingWithLog(int n, int width = 64, int height = 48) {
        writePng(drawing(n), width, height, {255, 255, 255, 0});
        StrokeLog log;
        log.width = width;
        log.height = height;
        StrokeLogEdit stroke;
        stroke.colour = {220, 30, 30};
        stroke.nibScale = 0.3f;
        for (int i = 0; i < 8; ++i) {
            stroke.points.push_back({4.0f + 7 * i, 24});
            stroke.gapsMs.push_back(100);
        }
        log.record(stroke);
        log.pictureFingerprint = StrokeLog::fileFingerprint(drawing(n));
        const std::vector<std::uint8_t> bytes = log.encode();
        qztest::writeRaw(StrokeLog::pathFor(drawing(n)), std::string(bytes.begin(), bytes.end()));
    }
    GalleryScene* openOnDrawing() {
        GalleryScene::selIndex = 1;
        GalleryScene* gallery = open<GalleryScene>();
        director.runFrames(1);
        tap(Vec2{667, 415});
        EXPECT_TRUE(gallery->detailPanel->isVisible());
        return gallery;
    }
    static engine::Widget* child(GalleryScene* gallery, const char* name) {
        return engine::findWidgetByName(gallery->detailPanel, name);
    }
};

TEST_F(GalleryReplayTest, PlayShowsTheMakingInPlaceOfThePictureAndEndsOnIt) {
    saveDrawingWithLog(2);
    GalleryScene* gallery = openOnDrawing();
    engine::Widget* play = child(gallery, "Button_play");
    ASSERT_TRUE(play->isVisible());
    EXPECT_TRUE(child(gallery, "Button_continue")->isVisible());
    engine::Node* view = gallery->detailPanel->getChildByName("Sprite_view");
    const std::size_t children = gallery->detailPanel->children().size();

    tap(play);
    EXPECT_FALSE(view->isVisible());
    ASSERT_EQ(gallery->detailPanel->children().size(), children + 1) << "the making is shown instead";
    director.runFor(0.3);  // ten times as fast: the 0.8 s stroke is drawn in 0.08 s
    engine::Node* making = gallery->detailPanel->children().back();
    auto* canvas = dynamic_cast<engine::RenderTexture*>(making);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->position(), view->position());
    EXPECT_GT(canvas->target().pixelAt(32, 24).a, 200) << "the stroke is there";

    tap(child(gallery, "Image_view_back"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(gallery->detailPanel->children().size(), children);
}

// What can be wrong with a drawing's log; each case in an engine of its own, so the gallery reads
// the picture as this case left it.
struct SpoiledLog {
    const char* what;
    void (*spoil)(const std::string& log, const std::string& picture);
};

class GalleryReplaySpoiledLogTest : public GalleryReplayTest, public ::testing::WithParamInterface<SpoiledLog> {
public:
    static std::vector<SpoiledLog> cases() {
        return {
            {"Missing", [](const std::string& log, const std::string&) { std::remove(log.c_str()); }},
            {"Damaged",
             [](const std::string& log, const std::string&) {
                 std::string bytes = qztest::readRaw(log);
                 bytes[bytes.size() / 2] ^= 1;
                 qztest::writeRaw(log, bytes);
             }},
            {"AnotherPictures", [](const std::string&, const std::string& picture) {
                 writePng(picture, 64, 48, {0, 0, 255, 255});
             }},
        };
    }
};

TEST_P(GalleryReplaySpoiledLogTest, NoPlayWithoutAWholeLogOfThisVeryPicture) {
    saveDrawingWithLog(2);
    GetParam().spoil(StrokeLog::pathFor(drawing(2)), drawing(2));
    GalleryScene* gallery = openOnDrawing();
    EXPECT_FALSE(child(gallery, "Button_play")->isVisible());
    EXPECT_TRUE(child(gallery, "Button_continue")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Logs, GalleryReplaySpoiledLogTest, ::testing::ValuesIn(GalleryReplaySpoiledLogTest::cases()),
                         [](const ::testing::TestParamInfo<SpoiledLog>& info) { return std::string(info.param.what); });

TEST_F(GalleryReplayTest, ContinueOpensTheDrawingToGoOnAndDeleteTakesTheLogAlong) {
    saveDrawingWithLog(2, 1334, 750);  // the page's size: a drawing of another size is not picked up
    GalleryScene* gallery = openOnDrawing();
    tap(child(gallery, "Button_continue"));
    DrawScene* draw = afterFade<DrawScene>();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->saveIndex, 2);
    EXPECT_TRUE(draw->logComplete);

    gallery = openOnDrawing();
    tap(child(gallery, "Image_delete"));
    auto* ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(gallery));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    EXPECT_FALSE(files.isFileExist(drawing(2)));
    EXPECT_FALSE(files.isFileExist(StrokeLog::pathFor(drawing(2))));
}

TEST_F(GalleryReplayTest, TheExportWritesTheMakingBesideThePicture) {
    saveDrawingWithLog(2);
    setenv("XDG_PICTURES_DIR", tmp.file("pictures").c_str(), 1);
    GalleryScene* gallery = openOnDrawing();
    tap(child(gallery, "Image_export"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!gallery->getChildByTag(VkHelper::kTipTag) && std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(files.isFileExist(tmp.file("pictures/qzdraw/drawing-1.png")));
    const std::string making = qztest::readRaw(tmp.file("pictures/qzdraw/drawing-1.webp"));
    ASSERT_GT(making.size(), 30u);
    EXPECT_EQ(making.substr(0, 4), "RIFF");
    EXPECT_EQ(making.substr(8, 4), "WEBP");
    EXPECT_NE(making.find("ANIM"), std::string::npos) << "not an animation";
    EXPECT_NE(making.find("ANMF"), std::string::npos) << "no frame";
}

}  // namespace
