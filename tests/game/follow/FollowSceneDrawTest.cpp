// The guided-drawing scene in drawing mode, on pack picture 1: opening resets the working files
// from the shipped copies (unless they hold a finished drawing, which stays until a new one is
// saved) and tells the host, the step buttons follow the current step (painted
// with real touches), and a new step brings a random pen until the child picks one.
#include <chrono>
#include <filesystem>
#include <thread>

#include "FollowSceneFixture.h"
#include "game/follow/FollowSelectScene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "game/freedraw/UIPenSelect.h"

namespace {

using followscene::FollowSceneTest;
using followscene::HostCall;
using followscene::kStepChange;

class FollowSceneDrawTest : public FollowSceneTest {
protected:
    bool on(engine::Widget* button) const { return button->isEnabled() && button->isBright(); }
    bool off(engine::Widget* button) const { return !button->isEnabled() && !button->isBright(); }
    engine::Color3B colourOf(engine::Node* pen) const { return pen->getChildByName("Image_color")->color(); }
};

TEST_F(FollowSceneDrawTest, OpeningStartsFromTheShippedCopiesAndTellsTheHost) {
    // Working files left over from an unfinished visit, one of them cached.
    const std::string page = files.writablePath() + "spine1.png";
    saveDrawing();
    engine::SettingsStore::instance().setBool("spine1", false);
    engine::RefPtr<engine::Texture2D> oldPage = engine::TextureCache::instance().addImage(page);
    ASSERT_NE(oldPage, nullptr);

    open();
    EXPECT_TRUE(workingFilesShipped());
    EXPECT_NE(engine::TextureCache::instance().getTextureForKey(page), oldPage.get())
        << "the old page must be read afresh";
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("spine1", true));
    EXPECT_EQ(follow->pictureName, "spine1");
    EXPECT_EQ(follow->levelName, level);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", level, "1"}}));
    EXPECT_EQ(QzGlobal::getInstance()->curMusic, "music/bgm2.mp3");

    // Drawing controls only: no play buttons, no confirm button, no delete, the list's back icon.
    EXPECT_FALSE(widget("Panel_acts")->isVisible());
    EXPECT_FALSE(widget("Image_confirm_over")->isVisible());
    EXPECT_FALSE(widget("Image_delete")->isVisible());
    EXPECT_NE(static_cast<engine::ImageView*>(widget("Image_back"))->imageName(), "ui/icon_back_arrow.png");
    EXPECT_TRUE(off(follow->nextButton));
    EXPECT_TRUE(off(follow->lastButton));
    EXPECT_EQ(step().owner, follow);
    EXPECT_FALSE(director.scheduler().hasUpdate(follow)) << "nothing walks while drawing";
}

// A finished drawing stays saved (its page, its key: the list, the gallery and play show it) while
// the picture is drawn again and when the child leaves half way; only a new finished drawing
// replaces it.
TEST_F(FollowSceneDrawTest, AFinishedDrawingStaysUntilANewOneIsSaved) {
    const std::string page = files.writablePath() + "spine1.png";
    const std::vector<unsigned char> saved = saveDrawing();
    // A working skeleton gone missing is copied again; the saved page stays.
    std::filesystem::remove(files.writablePath() + "spine1.json");

    openForDrawing();
    EXPECT_EQ(bytes(files.writablePath() + "spine1.json"), bytes("boss/spine1.json"));
    paintRows(step().getStepPics(0).at(0), 1, 40);
    EXPECT_EQ(bytes(page), saved);
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("spine1", false));
    tap(widget("Image_back"));
    EXPECT_NE(runningAfterFade<FollowSelectScene>(), nullptr);
    EXPECT_EQ(bytes(page), saved) << "leaving half way keeps the old drawing";
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("spine1", false));

    // Drawn again to the end: the new page replaces the old one.
    openForDrawing();
    for (int k = 0; k < step().stepCount; ++k) {
        ASSERT_EQ(step().curStep, k);
        for (const std::string& piece : step().getStepPics(k)) paintRows(piece, 1, 1000);
        director.runFor(1.6);
        if (k + 1 < step().stepCount) director.runFor(kStepChange);
    }
    director.runFor(3.2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bytes(page) == saved && std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    EXPECT_NE(bytes(page), saved) << "the new drawing was never saved";
    EXPECT_TRUE(engine::SettingsStore::instance().getBool("spine1", false));
}

TEST_F(FollowSceneDrawTest, StepButtonsFollowTheCurrentStep) {
    openForDrawing();
    EXPECT_TRUE(off(follow->nextButton)) << "an unmeasured step";
    EXPECT_TRUE(off(follow->lastButton)) << "nothing to go back to";

    // Paint the head a few rows at a time until the check grades it 2 (half of its 55 %), short
    // of finishing it.
    float row = 1;
    while (step().stepLevels[0] < 2 && row < 300) {
        paintRows("pic_head", row, row + 24);
        row += 24;
        director.runFor(1.6);
        if (step().stepLevels[0] == 1) {
            EXPECT_TRUE(off(follow->nextButton));
        }
    }
    ASSERT_EQ(step().stepLevels[0], 2);
    ASSERT_EQ(step().curStep, 0) << "painted too much in one go: the step finished by itself";
    EXPECT_TRUE(on(follow->nextButton));
    EXPECT_TRUE(off(follow->lastButton));

    tap(follow->nextButton);
    EXPECT_EQ(step().curStep, 1);
    EXPECT_TRUE(off(follow->nextButton)) << "off while the step changes";
    director.runFor(kStepChange);
    EXPECT_TRUE(off(follow->nextButton)) << "the new step is not measured yet";
    EXPECT_TRUE(on(follow->lastButton)) << "back from the newest step";

    tap(follow->lastButton);
    EXPECT_TRUE(off(follow->lastButton));
    director.runFor(kStepChange);
    EXPECT_EQ(step().curStep, 0);
    EXPECT_TRUE(on(follow->nextButton)) << "the head was graded 2 before";
    EXPECT_TRUE(off(follow->lastButton));

    tap(follow->nextButton);
    director.runFor(kStepChange);
    ASSERT_EQ(step().curStep, 1);
    tap(follow->nextButton);  // disabled: the body is not measured
    director.runFor(kStepChange);
    EXPECT_EQ(step().curStep, 1);
}

// The rule on an open scene, state by state: next follows the current step's level (1 or less
// off, 2 on, anything else unchanged); back is on only from the newest step after the first.
TEST_F(FollowSceneDrawTest, StepButtonRule) {
    openForDrawing();
    const struct {
        int cur, max, level;
        bool nextBefore;
        bool next, last;
    } cases[] = {
        {0, 0, 0, true, false, false}, {0, 0, 1, true, false, false}, {0, 0, 2, false, true, false},
        {1, 1, 2, false, true, true},  {1, 2, 2, false, true, false}, {2, 2, 1, true, false, true},
        {2, 2, 3, true, true, true},   {2, 2, 3, false, false, true}, {3, 3, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cur " + std::to_string(c.cur) + " max " + std::to_string(c.max) + " level " +
                     std::to_string(c.level));
        step().curStep = c.cur;
        step().maxStep = c.max;
        step().stepLevels.assign(static_cast<std::size_t>(step().stepCount), 0);
        step().stepLevels[static_cast<std::size_t>(c.cur)] = c.level;
        follow->nextButton->setEnabled(c.nextBefore);
        follow->nextButton->setBright(c.nextBefore);
        follow->updateStepCtl(0);
        EXPECT_EQ(on(follow->nextButton), c.next);
        EXPECT_EQ(off(follow->nextButton), !c.next);
        EXPECT_EQ(on(follow->lastButton), c.last);
        EXPECT_EQ(off(follow->lastButton), !c.last);
    }

    // Past the last step nothing changes; mode 1 turns both off.
    step().curStep = step().stepCount;
    follow->updateStepCtl(0);
    EXPECT_TRUE(on(follow->lastButton));
    follow->updateStepCtl(1);
    EXPECT_TRUE(off(follow->nextButton));
    EXPECT_TRUE(off(follow->lastButton));
}

TEST_F(FollowSceneDrawTest, NewStepBringsARandomPenUntilTheChildPicksOne) {
    openForDrawing();
    UIPenSelect& pens = *follow->penPanel;
    ASSERT_NE(pens.selectedPen, nullptr) << "the first step chose a pen";
    EXPECT_EQ(step().penColor, colourOf(pens.selectedPen));
    EXPECT_EQ(pens.colorBag.size(), 9u);

    engine::Node* first = pens.selectedPen;
    step().showNext();
    director.runFor(kStepChange);
    EXPECT_NE(pens.selectedPen, first) << "the bag does not repeat a pen";
    EXPECT_EQ(step().penColor, colourOf(pens.selectedPen));

    engine::Node* picked = pens.pens[2] == pens.selectedPen ? pens.pens[3] : pens.pens[2];
    tap(picked);
    ASSERT_TRUE(pens.userPicked);
    step().showNext();
    director.runFor(kStepChange);
    ASSERT_EQ(step().curStep, 2);
    EXPECT_EQ(pens.selectedPen, picked);
    EXPECT_EQ(step().penColor, colourOf(picked));
    EXPECT_EQ(pens.colorBag.size(), 8u);
}

}  // namespace
