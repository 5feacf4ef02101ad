// Every kind of save the game makes, through the real scenes, while the disk is full or the
// folder the save goes to is read-only: no crash, everything the writable directory held before
// stays byte for byte (an earlier good save included, and no temporary file is left behind), the
// failure is logged and shown and heard, and nothing tells the child or the game that the save worked.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SaveFaultFixture.h"
#include "WriteFaults.h"
#include "game/app/AppDelegate.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzSaves.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/ui/ImageView.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using faults::WriteFault;
using faults::WriteFaultScope;

class SaveUnderFaultTest : public faults::SaveFaultTest {
protected:
    void SetUp() override {
        SaveFaultTest::SetUp();
        std::filesystem::create_directories(unlockFolder());  // as the game's first start leaves it
    }
    void stroke(Vec2 from, Vec2 to) {
        touch(TouchPhase::Began, from);
        for (int i = 0; i <= 10; ++i) touch(TouchPhase::Moved, from + (to - from) * (i / 10.0f));
        touch(TouchPhase::Ended, to);
    }
    // The save button pressed under the fault (once its lock-out after the last press is over):
    // the scene logs `failure`, the writable directory is as it was, and the child sees and hears
    // that the work was not saved, never the save sound.
    void expectSaveButtonFails(WriteFault fault, engine::Scene* scene, engine::Widget* save,
                               const std::string& failure) {
        scene->removeChildByTag(VkHelper::kTipTag);
        director.runFor(0.6);
        const auto before = writable();
        {
            WriteFaultScope scope(fault, files.writablePath());
            tap(save);
            EXPECT_TRUE(runUntil([&] { return faults::loggedStartingWith(failure); }));
        }
        director.runFor(0.1);
        EXPECT_EQ(changedSince(before), std::vector<std::string>{});
        const std::vector<std::string> effects = takeEffects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/save.mp3"), 0);
        EXPECT_EQ(std::count(effects.begin(), effects.end(), QzSaves::kNotSavedSound), 1);
        EXPECT_EQ(faults::tipText(scene), text("savefail"));
    }
    std::string unlockFolder() const { return files.writablePath() + "update/data/"; }
    // The unlock flag as the saved unlock list holds it; 0 when absent.
    int flag(const std::string& key) const {
        JsonConfig doc;
        doc.loadFile(unlockFolder() + "follow_check.json", true);
        return doc.getKey(key.c_str(), 0);
    }
    // A new List, a locked picture picked in it and the rewarded video watched: true when the
    // picture then opens in a Picture scene.
    template <class List, class Picture>
    bool unlockWith(const std::function<void(List*)>& pick) {
        List* list = open<List>();
        if (!list) return false;
        pick(list);
        JavaApi::javaCallback("video", "2", "1");
        director.runFrames(1);
        return afterFade<Picture>(12) != nullptr;
    }
    // The same under the fault: the picture still opens, the failure is logged and the unlock
    // list's folder is as it was.
    template <class List, class Picture>
    void expectUnlockNotSaved(WriteFault fault, const std::function<void(List*)>& pick) {
        const auto before = faults::filesUnder(unlockFolder());
        {
            WriteFaultScope scope(fault, unlockFolder());
            EXPECT_TRUE((unlockWith<List, Picture>(pick))) << "the picture does not open";
        }
        EXPECT_TRUE(faults::loggedStartingWith("FILE: cannot write")) << "the failed write is not logged";
        EXPECT_EQ(faults::changes(before, faults::filesUnder(unlockFolder())), std::vector<std::string>{});
    }
};

TEST_F(SaveUnderFaultTest, FreeDrawingKeepsTheSavedPictureAndSaysItWasNotSaved) {
    DrawScene* draw = open<DrawScene>();
    ASSERT_NE(draw, nullptr);
    engine::Widget* save = engine::findWidgetByName(draw->rootPanel, "Button_save");
    stroke({300, 300}, {600, 400});
    tap(save);
    ASSERT_TRUE(runUntil([&] { return savePlayed(); })) << "the good save never finished";
    ASSERT_TRUE(files.isFileExist(files.writablePath() + "savedraw1.png"));

    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        stroke({300, 500}, {900, 200});  // something new, so a rewrite would show
        expectSaveButtonFails(fault, draw, save, "save draw failed: ");
    }

    // Room again: the same number is saved over, and now it says so.
    director.runFor(0.6);
    const std::string kept = qztest::readRaw(files.writablePath() + "savedraw1.png");
    tap(save);
    ASSERT_TRUE(runUntil([&] { return savePlayed(); }));
    EXPECT_NE(qztest::readRaw(files.writablePath() + "savedraw1.png"), kept);
    EXPECT_EQ(faults::tipText(draw), text("saveok"));
}

TEST_F(SaveUnderFaultTest, ColouringKeepsItsColoursAndPictureAndSaysTheyWereNotSaved) {
    QzGlobal::getInstance()->fillId = 1;
    FillColorScene* fill = open<FillColorScene>();
    ASSERT_NE(fill, nullptr);
    director.runFor(0.2);
    ASSERT_TRUE(fill->ready);
    engine::Widget* save = engine::findWidgetByName(fill->rootPanel, "Image_save");
    fillSomeRegion(fill, {255, 0, 0});
    tap(save);
    ASSERT_TRUE(runUntil([&] { return savePlayed(); })) << "the good save never finished";
    const std::string colours = files.writablePath() + "savecolor1";
    ASSERT_TRUE(files.isFileExist(colours));
    ASSERT_TRUE(files.isFileExist(files.writablePath() + "savefill1.png"));

    const engine::Color3B pens[] = {{0, 0, 255}, {0, 200, 0}};
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        fillSomeRegion(fill, pens[static_cast<int>(fault)]);
        expectSaveButtonFails(fault, fill, save, "save fill failed: ");
    }
}

// The way out saves too; a failed save still lets the child leave, to the list, with the files
// as they were.
TEST_F(SaveUnderFaultTest, ColouringLeavesForTheListWithTheFilesAsTheyWere) {
    QzGlobal::getInstance()->fillId = 1;
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        FillColorScene* fill = open<FillColorScene>();
        ASSERT_NE(fill, nullptr);
        director.runFor(0.2);
        fillSomeRegion(fill, {255, 0, 255});
        const auto before = writable();
        {
            WriteFaultScope scope(fault, files.writablePath());
            tap(engine::findWidgetByName(fill->rootPanel, "Image_back"));
            EXPECT_NE(afterFade<FillSelectScene>(240), nullptr);
        }
        EXPECT_TRUE(faults::loggedStartingWith("save fill failed: "));
        EXPECT_EQ(changedSince(before), std::vector<std::string>{});
    }
}

// Leaving colouring says "Your picture is saved" only when it was: not on the way out, and not on
// the list that takes over after a failed save.
TEST_F(SaveUnderFaultTest, ColouringLeavingDoesNotClaimAFailedSaveWorked) {
    QzGlobal::getInstance()->fillId = 1;
    FillColorScene* fill = open<FillColorScene>();
    ASSERT_NE(fill, nullptr);
    director.runFor(0.2);
    fillSomeRegion(fill, {255, 0, 255});
    WriteFaultScope scope(WriteFault::ReadOnlyFolder, files.writablePath());
    tap(engine::findWidgetByName(fill->rootPanel, "Image_back"));
    bool claimed = false;
    for (int frame = 0; frame < 3000 && director.runningScene() == fill; ++frame) {
        claimed |= faults::tipText(fill) == text("autosave");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        director.runFrames(1);
    }
    auto* fade = dynamic_cast<engine::TransitionFade*>(director.runningScene());
    ASSERT_NE(fade, nullptr) << "a failed save still leads back to the list";
    EXPECT_FALSE(claimed);
    EXPECT_EQ(faults::tipText(fade->inScene()), text("savefail"));
}

TEST_F(SaveUnderFaultTest, GuidedDrawingUnlockIsKeptOnlyAsFarAsItWasSaved) {
    FollowSelectScene::waitSplash = 0;
    FollowSelectScene::firstLoad = false;  // no content update
    const auto pick = [](int n) {
        return [n](FollowSelectScene* list) {
            list->onClickItem(reinterpret_cast<void*>(static_cast<std::intptr_t>(n)));
        };
    };
    ASSERT_TRUE((unlockWith<FollowSelectScene, FollowScene>(pick(4))));
    ASSERT_EQ(flag("sp4"), 1) << "the good unlock was not saved";
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        expectUnlockNotSaved<FollowSelectScene, FollowScene>(fault, pick(2));
        EXPECT_EQ(flag("sp2"), 0);
        EXPECT_EQ(flag("sp4"), 1);
    }
}

TEST_F(SaveUnderFaultTest, ColouringUnlockIsKeptOnlyAsFarAsItWasSaved) {
    FillSelectScene* list = open<FillSelectScene>();
    ASSERT_NE(list, nullptr);
    std::vector<int> locked;
    for (int n = 1; n <= 9; ++n) {
        if (list->isFrameLock(n)) locked.push_back(n);
    }
    ASSERT_GE(locked.size(), 2u) << "the pack has too few locked colouring pictures";
    const auto pick = [](int n) {
        return [n](FillSelectScene* list) {
            list->onSelectItem(reinterpret_cast<void*>(static_cast<std::intptr_t>(n)));
        };
    };
    const std::string good = "fr" + std::to_string(locked[0]), failed = "fr" + std::to_string(locked[1]);
    ASSERT_TRUE((unlockWith<FillSelectScene, FillColorScene>(pick(locked[0]))));
    ASSERT_EQ(flag(good), 1) << "the good unlock was not saved";
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        expectUnlockNotSaved<FillSelectScene, FillColorScene>(fault, pick(locked[1]));
        EXPECT_EQ(flag(failed), 0);
        EXPECT_EQ(flag(good), 1);
    }
}

TEST_F(SaveUnderFaultTest, SoundSwitchKeepsTheSettingsFile) {
    SelectScene* home = open<SelectScene>();
    ASSERT_NE(home, nullptr);
    director.runFor(1);
    tap(home->soundIcon);  // off, saved
    ASSERT_TRUE(engine::SettingsStore::instance().flush());
    engine::SettingsStore stored;
    ASSERT_TRUE(stored.open(files.writablePath() + "settings.json"));
    ASSERT_FALSE(stored.getBool("sound", true)) << "the good switch was not saved";
    director.runFor(0.6);
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        const auto before = writable();
        {
            WriteFaultScope scope(fault, files.writablePath());
            tap(home->soundIcon);
            director.runFor(0.6);
        }
        EXPECT_TRUE(faults::loggedStartingWith("FILE: cannot write")) << "the failed write is not logged";
        EXPECT_EQ(changedSince(before), std::vector<std::string>{});
        EXPECT_EQ(director.runningScene(), home);
    }
}

// Start-up writes the launch values and, on a first start, the free pictures' flags: on a device
// that takes no write the game still starts on its picture list, and the settings file stays.
TEST_F(SaveUnderFaultTest, StartUpOnADeviceThatTakesNoWriteStillShowsThePictureList) {
    engine::SettingsStore::instance().setBool("sound", false);
    for (WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        director.reset();
        QzGlobal::bInit = false;
        FollowSelectScene::waitSplash = 0;
        FollowSelectScene::firstLoad = false;
        const auto before = writable();
        {
            WriteFaultScope scope(fault, files.writablePath());
            EXPECT_TRUE(createGameApplication()->applicationDidFinishLaunching());
            director.runFrames(2);
        }
        EXPECT_NE(dynamic_cast<FollowSelectScene*>(director.runningScene()), nullptr);
        EXPECT_TRUE(faults::loggedStartingWith("FILE: cannot write")) << "the failed writes are not logged";
        EXPECT_EQ(changedSince(before), std::vector<std::string>{});
    }
}

}  // namespace
