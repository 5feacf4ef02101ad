// Leaving the guided-drawing scene, and the scene opened from the gallery: back leads to the list
// (telling the host when the drawing was left unfinished) or to the gallery, restart makes a new
// scene with the same flags, and delete forgets the saved drawing.
#include "FollowSceneFixture.h"
#include "game/widgets/UIHoldConfirm.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/UIPenSelect.h"
#include "game/gallery/GalleryScene.h"

namespace {

using followscene::FollowSceneTest;
using followscene::HostCall;
using followscene::kSceneChange;

// Seconds until the character has faded in and plays.
constexpr double kPlayStart = 1.1;

class FollowSceneLeaveTest : public FollowSceneTest {
protected:
    // Opened from the gallery: play mode, back to the gallery.
    void openFromGallery() {
        FollowScene::playMode = true;
        FollowScene::backGallery = true;
        open();
    }
    bool stoppedEffects() const {
        for (const engine::AudioCall& call : audio_->calls()) {
            if (call.op == engine::AudioCall::Op::StopAllEffects) return true;
        }
        return false;
    }
};

TEST_F(FollowSceneLeaveTest, BackFromAnUnfinishedDrawingTellsTheHostAndGoesToTheList) {
    openForDrawing();
    take();
    tap(widget("Image_back"));
    EXPECT_EQ(takeDrawingEvents(), (std::vector<HostCall>{{"level", level, "3"}}));
    audio_->clearCalls();
    EXPECT_NE(runningAfterFade<FollowSelectScene>(), nullptr);
    EXPECT_TRUE(stoppedEffects()) << "the picture's sounds end with the scene";
}

TEST_F(FollowSceneLeaveTest, OpenedFromTheGalleryThePictureAtOncePlaysTheSavedDrawing) {
    const std::vector<unsigned char> saved = saveDrawing();
    openFromGallery();
    EXPECT_EQ(bytes(files.writablePath() + "spine1.png"), saved) << "play mode keeps the saved page";
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("spine1", false));
    EXPECT_TRUE(follow->levelName.empty());
    EXPECT_EQ(static_cast<engine::ImageView*>(widget("Image_back"))->imageName(), "ui/icon_back_arrow.png");
    EXPECT_TRUE(widget("Image_delete")->isVisible());
    EXPECT_TRUE(follow->penPanel->hidden);
    EXPECT_FALSE(follow->nextButton->isVisible());
    EXPECT_FALSE(follow->lastButton->isVisible());
    EXPECT_TRUE(director.scheduler().hasUpdate(follow));
    EXPECT_EQ(step().curStep, -1) << "no step is drawn";

    director.runFor(kPlayStart);
    EXPECT_TRUE(step().playStarted);
    EXPECT_TRUE(widget("Panel_acts")->isVisible());
    EXPECT_FALSE(widget("Panel_step_ctl")->isVisible());
    for (int act : {2, 3, 1}) {
        tap(widget("Button_" + std::to_string(act)));
        EXPECT_EQ(step().act, act);
        director.runFor(0.6);  // past the button's lock-out
    }

    tap(widget("Image_back"));
    EXPECT_NE(runningAfterFade<GalleryScene>(), nullptr);
    EXPECT_TRUE(takeDrawingEvents().empty()) << "the gallery's pictures tell the host nothing";
}

// Delete asks first: a quick tap on the tick or the cross keeps the drawing; held, the tick deletes.
TEST_F(FollowSceneLeaveTest, DeleteForgetsTheSavedDrawing) {
    const std::vector<unsigned char> saved = saveDrawing();
    openFromGallery();
    director.runFor(kPlayStart);
    auto ask = [&] {
        director.runFor(0.6);  // the delete button's lock-out after a press
        tap(widget("Image_delete"));
        return dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(follow));
    };
    UIHoldConfirm* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    hold(dialog->confirmButton, 0.2);
    tap(dialog->cancelButton);
    EXPECT_EQ(UIDialog::openOn(follow), nullptr);
    director.runFor(kSceneChange);
    EXPECT_EQ(director.runningScene(), follow);
    EXPECT_EQ(bytes(files.writablePath() + "spine1.png"), saved);
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("spine1", false));

    dialog = ask();
    ASSERT_NE(dialog, nullptr);
    hold(dialog->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    EXPECT_TRUE(workingFilesShipped());
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("spine1", true));
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(files.writablePath() + "spine1.png"), nullptr)
        << "the next load reads the shipped page";
    EXPECT_NE(runningAfterFade<GalleryScene>(), nullptr);
    EXPECT_TRUE(takeDrawingEvents().empty());
}

// Restart re-creates the scene for the same picture in the same mode: drawing starts again at the
// first step, and both keep the saved drawing.
TEST_F(FollowSceneLeaveTest, RestartMakesANewSceneWithTheSameFlags) {
    for (const bool play : {false, true}) {
        SCOPED_TRACE(play ? "play mode" : "drawing mode");
        FollowScene::playMode = play;
        FollowScene::backGallery = play;
        saveDrawing();
        open();
        director.runFor(3);
        take();
        // What the writable directory holds when restart is pressed.
        const std::vector<unsigned char> saved = saveDrawing();

        tap(widget("Button_reset"));
        auto* again = runningAfterFade<FollowScene>();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, follow);
        follow = again;
        EXPECT_EQ(FollowScene::playMode, play);
        EXPECT_EQ(FollowScene::backGallery, play);
        EXPECT_EQ(bytes(files.writablePath() + "spine1.png"), saved);
        if (play) {
            EXPECT_TRUE(take().empty());
            EXPECT_EQ(step().curStep, -1);
        } else {
            EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "1"}}));
            EXPECT_EQ(step().curStep, 0);
        }
    }
}

}  // namespace
