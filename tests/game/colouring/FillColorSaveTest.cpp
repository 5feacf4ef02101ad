// The colouring scene keeps a picture's progress: the save and back buttons write the colour file
// (compact JSON, one colour per region) and the picture image, the image shows the whole picture
// at zoom 1 whatever the child had zoomed or dragged, the back button fades to the picture list
// only once the image is on disk (and only once however often it is pressed), and a picture opened again gets its colours back, tolerating
// colour files that do not fit it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/colouring/ColouringSave.h"
#include "game/colouring/FillReplay.h"
#include "game/colouring/FillSelectScene.h"
#include "game/shared/ReplayExport.h"
#include "game/shared/StrokeLog.h"
#include "engine/nodes/RenderTexture.h"
#include "game/core/VkHelper.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/ui/Widget.h"
#include "tests/game/colouring/FillListProbe.h"
#include "tests/support/TempDir.h"
#include "tests/game/colouring/FillSceneFixture.h"

namespace {

using engine::Color3B;
using fill::HostCall;
using fill::Vec2;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The colour file without the save's generation number, which pairs it with its picture.
std::string coloursOnly(std::string text) {
    const std::size_t at = text.find(",\"gen\":");
    if (at == std::string::npos) return text;
    std::size_t end = at + 7;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return text.erase(at, end - at);
}

class FillColorSaveTest : public fill::FillSceneTest {
protected:
    std::string writable() const { return engine::FileUtils::instance().writablePath(); }
    std::string colourFile() const { return writable() + "savecolor1"; }
    std::string imageFile() const { return writable() + "savefill1.png"; }

    void press(const char* button) { tap(engine::findWidgetByName(fillScene->rootPanel, button)); }
    // Presses a save button and lets the picture fly home and the image be written.
    void saveWith(const char* button) {
        std::filesystem::remove(imageFile());
        press(button);
        director.runFor(1.1);
        // The PNG is encoded off the engine thread and renamed into place when complete; the
        // save's call-back (and with it the "saved" tip) follows on a later frame.
        for (int wait = 0; wait < 5000 && !std::filesystem::exists(imageFile()); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        ASSERT_TRUE(std::filesystem::exists(imageFile()));
        for (int wait = 0; wait < 200 && !fillScene->getChildByTag(VkHelper::kTipTag); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        tipShown = fillScene->getChildByTag(VkHelper::kTipTag) != nullptr;
    }
    std::vector<std::uint8_t> imagePixels() const {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(imageFile()));
        EXPECT_EQ(image.width(), 1214);
        EXPECT_EQ(image.height(), 750);
        return {image.data(), image.data() + image.dataLength()};
    }
    bool tipShown = false;

    // The log of the making is written once the picture is: frames run until it is there.
    void waitForLog() {
        const std::string log = StrokeLog::pathFor(imageFile());
        for (int frame = 0; frame < 600 && !std::filesystem::exists(log); ++frame) {
            director.runFrames(1);
            engine::waitForBackgroundWork();
        }
        ASSERT_TRUE(std::filesystem::exists(log));
    }

    static std::string json(const std::vector<Color3B>& colours) {
        std::string text = "{\"pics\":[";
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (i) text += ",";
            text += "{\"rgb\":[" + std::to_string(colours[i].r) + "," + std::to_string(colours[i].g) + "," +
                    std::to_string(colours[i].b) + "]}";
        }
        return text + "]}";
    }
    std::vector<Color3B> spriteColours() const {
        std::vector<Color3B> colours;
        for (int i = 1; i <= static_cast<int>(shapes.size()); ++i) colours.push_back(sprite(i)->color());
        return colours;
    }
};

TEST_F(FillColorSaveTest, SaveWritesTheColoursAndAPictureThatReopensTheSame) {
    waitReady();
    EXPECT_FALSE(std::filesystem::exists(colourFile())) << "nothing is written before the first save";
    const int k = static_cast<int>(shapes.size());
    std::vector<Color3B> colours(k, Color3B::white());
    colours[0] = {255, 0, 0};
    colours[2] = {0, 0, 255};
    for (int i : {1, 3}) {
        const Vec2 at = ownPoint(i, *render());
        ASSERT_GE(at.x, 0);
        fillScene->changePenColor(colours[i - 1]);
        tap(at);
    }
    ASSERT_EQ(fillScene->colors, colours);

    audio_->clearCalls();
    saveWith("Image_save");
    EXPECT_EQ(coloursOnly(readText(colourFile())), json(colours));
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{"music/button.mp3", "voice/en/saveok.mp3", "music/save.mp3"}));
    const std::vector<std::uint8_t> atHome = imagePixels();
    int red = 0;
    for (std::size_t p = 0; p + 3 < atHome.size(); p += 4)
        red += atHome[p] == 255 && atHome[p + 1] == 0 && atHome[p + 2] == 0 && atHome[p + 3] == 255;
    EXPECT_GE(red, 150) << "the image shows the coloured regions";

    // Zoomed to 3 and dragged aside, the saved image is the same: the picture flies home first.
    fillScene->zoom = 3;
    fillScene->picture->setScale(3);
    fillScene->picture->setPosition(fillScene->homePos + Vec2(150, -80));
    saveWith("Image_save");
    EXPECT_FLOAT_EQ(fillScene->zoom, 1.0f);
    EXPECT_EQ(fillScene->picture->position(), fillScene->homePos);
    EXPECT_EQ(imagePixels(), atHome);
    waitForLog();
    // The thumbnail is made on the worker after the save's commit; a listing taken while it is
    // being written would see its temporary file too.
    engine::waitForBackgroundWork();
    int saves = 0, thumbnails = 0;
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save", 0) != 0) continue;
        (name.find(".thumb.png") != std::string::npos ? thumbnails : saves) += 1;
    }
    EXPECT_EQ(saves, 3) << "saving again overwrites the picture, its colours and the log of its making";
    EXPECT_EQ(thumbnails, 1) << "and the picture's thumbnail beside them";

    open();
    waitReady();
    EXPECT_EQ(fillScene->colors, colours);
    EXPECT_EQ(spriteColours(), colours);
}

TEST_F(FillColorSaveTest, BackSavesThenShowsTheListOnceTheImageIsWritten) {
    struct Case {
        const char* what;
        bool completed;
        int unfinishedEvents;  // "level", "cf_<tip>", "3"
    };
    const Case cases[] = {{"unfinished picture", false, 1}, {"finished picture", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        waitReady();
        std::filesystem::remove(colourFile());
        std::filesystem::remove(imageFile());
        fillScene->completed = c.completed;
        take();
        press("Image_back");
        // Pressed again at once, its half-second lock lifted: nothing more happens.
        for (SpriteButton* button : SpriteButton::pPool) {
            if (button->widget == engine::findWidgetByName(fillScene->rootPanel, "Image_back")) button->reset();
        }
        press("Image_back");

        // Half a second flying home, then the save: both files are written on the background
        // worker, and the scene changes only once both are there.
        for (int wait = 0; wait < 5000 && director.runningScene() == fillScene; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        ASSERT_TRUE(std::filesystem::exists(colourFile()));
        EXPECT_EQ(coloursOnly(readText(colourFile())), json(std::vector<Color3B>(shapes.size(), Color3B::white())));
        auto* fade = dynamic_cast<engine::TransitionFade*>(director.runningScene());
        ASSERT_NE(fade, nullptr) << "no fade to the list";
        EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
        auto* list = dynamic_cast<FillSelectScene*>(fade->inScene());
        ASSERT_NE(list, nullptr);
        EXPECT_NE(list->getChildByTag(VkHelper::kTipTag), nullptr) << "the list says the picture was kept";
        // Made by the write's call-back, the list already shows the image just written, not the
        // outline it would show had it been made before the write.
        EXPECT_EQ(fill::previewFileOf(list, fill::entryOf(list, 1)), imageFile());
        director.runFor(0.6);
        EXPECT_EQ(director.runningScene(), list) << "one scene change";

        int unfinished = 0;
        for (const HostCall& call : take()) unfinished += call == HostCall{"level", level, "3"};
        EXPECT_EQ(unfinished, c.unfinishedEvents);
    }
}

// A save cut short (killed, or the disk full) between its two files: opening the picture finds the
// last pair that belongs together, never a picture of one save with the colours of another.
TEST_F(FillColorSaveTest, ASaveCutShortLeavesTheLastConsistentPair) {
    waitReady();
    const std::string staged = ColouringSave::stagedPicturePath(1);
    saveWith("Image_save");
    const std::string committedPicture = readText(imageFile());
    const std::string committedColours = readText(colourFile());
    ASSERT_NE(committedColours.find("\"gen\":1"), std::string::npos);

    // The next save's picture, written aside as generation 2.
    auto stagePicture = [&] {
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
        engine::RefPtr<engine::Image> next = new engine::Image();
        next->release();
        next->initWithRawData(rgba.data(), 4, 4, true);
        next->setText("generation", "2");
        ASSERT_TRUE(next->saveToFile(staged));
    };
    const std::vector<Color3B> newer(shapes.size(), Color3B{9, 99, 199});
    struct Case {
        const char* what;
        bool committed;  // the colour file of generation 2 was written
    };
    for (const Case& c : {Case{"cut before the colours", false}, Case{"cut after the colours", true}}) {
        SCOPED_TRACE(c.what);
        qztest::writeRaw(imageFile(), committedPicture);
        qztest::writeRaw(colourFile(), committedColours);
        stagePicture();
        const std::string stagedBytes = readText(staged);
        const std::string newerColours = json(newer).substr(0, json(newer).size() - 1) + ",\"gen\":2}";
        if (c.committed) qztest::writeRaw(colourFile(), newerColours);
        open();
        waitReady();
        EXPECT_FALSE(std::filesystem::exists(staged));
        EXPECT_EQ(readText(imageFile()), c.committed ? stagedBytes : committedPicture);
        EXPECT_EQ(readText(colourFile()), c.committed ? newerColours : committedColours);
        EXPECT_EQ(fillScene->colors == newer, c.committed);
    }
    // The next save follows on from the generation read.
    saveWith("Image_save");
    EXPECT_NE(readText(colourFile()).find("\"gen\":3"), std::string::npos);
}

TEST_F(FillColorSaveTest, ReopenedFinishedPictureCongratulatesAgainOnlyAfterAFill) {
    // Found while the picture still shows white: the same place once it is coloured.
    const Vec2 at = ownPoint(1, *render());
    ASSERT_GE(at.x, 0);
    std::ofstream(colourFile(), std::ios::binary) << json(std::vector<Color3B>(shapes.size(), Color3B{10, 200, 30}));
    take();
    open();
    waitReady();
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "1"}, {"ad", "3", "0"}}));
    EXPECT_FALSE(fillScene->completed);
    EXPECT_EQ(fillScene->getChildByTag(VkHelper::kTipTag), nullptr);

    tap(at);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "2"}, {"ad", "1", "0"}}));
    tap(at);
    EXPECT_TRUE(take().empty()) << "once per visit";
}

TEST_F(FillColorSaveTest, ColourFilesThatDoNotFitGiveOneColourPerRegion) {
    const int k = static_cast<int>(shapes.size());
    struct Case {
        const char* what;
        std::string text;
        std::vector<Color3B> expected;
    };
    std::vector<Color3B> shortOne(k, Color3B::white());
    shortOne[0] = {10, 20, 30};
    std::vector<Color3B> longer(k + 3, Color3B{40, 50, 60});
    const Case cases[] = {
        {"fewer entries than regions", json({{10, 20, 30}}), shortOne},
        {"more entries than regions", json(longer), std::vector<Color3B>(k, Color3B{40, 50, 60})},
        {"not JSON", "{\"pics\":[{\"rgb\":[1,2", std::vector<Color3B>(k, Color3B::white())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(colourFile(), std::ios::binary) << c.text;
        open();
        waitReady();
        EXPECT_EQ(fillScene->colors, c.expected);
        EXPECT_EQ(spriteColours(), c.expected);
    }
}

// Each fill is one undo level: undo gives the region its colour back, on screen and in the colour
// list, so a save after undoing writes the colours the child sees. Refilling with the same colour
// is no level; a new fill forgets the redo levels. The log beside the picture keeps the fills in
// effect, and a picture reopened goes on with it.
TEST_F(FillColorSaveTest, UndoGivesAFillBackAndASaveAfterItKeepsWhatIsSeen) {
    waitReady();
    engine::Widget* undo = engine::findWidgetByName(fillScene->rootPanel, "Button_undo");
    engine::Widget* redo = engine::findWidgetByName(fillScene->rootPanel, "Button_redo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isBright());
    const std::vector<Color3B> blank = fillScene->colors;
    const Vec2 first = ownPoint(1, *render()), third = ownPoint(3, *render());
    ASSERT_GE(first.x, 0);
    ASSERT_GE(third.x, 0);

    // (Each fill picks a new random pot, so the colour is chosen before every tap.)
    fillScene->changePenColor({255, 0, 0});
    tap(first);
    fillScene->changePenColor({255, 0, 0});
    tap(first);  // the same colour again: nothing to take back
    const std::vector<Color3B> oneFill = fillScene->colors;
    fillScene->changePenColor({0, 0, 255});
    tap(third);
    fillScene->changePenColor({0, 200, 0});
    tap(first);
    const std::vector<Color3B> threeFills = fillScene->colors;
    EXPECT_EQ(fillScene->history.undoCount(), 3u);

    tap(undo);
    tap(undo);
    EXPECT_EQ(fillScene->colors, oneFill);
    EXPECT_EQ(spriteColours(), oneFill);
    EXPECT_TRUE(redo->isBright());
    tap(redo);
    tap(redo);
    EXPECT_EQ(fillScene->colors, threeFills);
    tap(undo);
    tap(undo);
    tap(undo);
    EXPECT_EQ(spriteColours(), blank);
    EXPECT_FALSE(undo->isBright());
    tap(redo);  // back to the red fill
    fillScene->changePenColor({0, 0, 255});
    tap(third);
    EXPECT_FALSE(redo->isBright()) << "a new fill forgets what was undone";
    const std::vector<Color3B> seen = fillScene->colors;

    saveWith("Image_save");
    waitForLog();
    EXPECT_EQ(coloursOnly(readText(colourFile())), json(seen));
    StrokeLog log;
    ASSERT_TRUE(StrokeLog::loadFor(imageFile(), log));
    ASSERT_EQ(log.edits().size(), 2u);
    EXPECT_EQ(log.edits()[0].region, 1);
    EXPECT_EQ(log.edits()[0].colour, (Color3B{255, 0, 0}));
    EXPECT_EQ(log.edits()[1].region, 3);
    {
        // Coloured again from white, the last frame is the saved picture.
        FillReplay replay(1, log);
        ASSERT_TRUE(replay.valid());
        replay.advanceTo(replay.duration());
        engine::RefPtr<engine::RenderTexture> page = engine::RenderTexture::create(1214, 750);
        replay.view()->setPosition(607, 375);
        page->begin();
        page->visitNode(replay.view());
        page->end();
        engine::RefPtr<engine::Image> last = page->newImage(true);
        last->release();
        // Loaded premultiplied, as the picture was drawn.
        engine::Image saved;
        ASSERT_TRUE(saved.initWithImageFile(imageFile(), engine::UnmarkedPng::premultiplied));
        ASSERT_EQ(saved.dataLength(), last->dataLength());
        int worst = 0;
        for (std::size_t i = 0; i < saved.dataLength(); ++i)
            worst = std::max(worst, std::abs(int(saved.data()[i]) - int(last->data()[i])));
        EXPECT_LE(worst, 1);
    }
    {
        // And as an animated WebP for the export (its frames are checked with the free drawing's).
        FillReplay replay(1, log);
        const std::string out = writable() + "making.webp";
        ASSERT_TRUE(ReplayExport::writeWebP(replay, log.width, log.height, out));
        EXPECT_EQ(readText(out).substr(8, 4), "WEBP");
    }

    open();
    waitReady();
    EXPECT_EQ(fillScene->colors, seen);
    EXPECT_FALSE(fillScene->history.canUndo()) << "undo starts again with each visit";
    EXPECT_EQ(fillScene->strokeLog.edits().size(), 2u) << "the log goes on from the last visit";
    EXPECT_TRUE(fillScene->logComplete);

    // Colours that the log's fills do not give (the colour file saved without its log): the
    // making is not known any more, and no log is kept.
    std::vector<Color3B> other = seen;
    other[1] = {0, 255, 0};
    qztest::writeRaw(colourFile(), json(other));
    open();
    waitReady();
    EXPECT_FALSE(fillScene->logComplete);
    EXPECT_TRUE(fillScene->strokeLog.edits().empty());
}

}  // namespace
