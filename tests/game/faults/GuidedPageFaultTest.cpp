// The guided drawing's finale saves the composed page over the working page; while the disk is
// full or the writable directory read-only, the working files stay as they were, the picture is
// not marked drawn (in the running game or in the settings file), the child is told that it was
// not saved, and can still go on to play the picture with the page that is on disk.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/follow/FollowSceneFixture.h"
#include "SaveFaultFixture.h"
#include "WriteFaults.h"
#include "game/core/QzSaves.h"

namespace {

class GuidedPageFaultTest : public followscene::FollowSceneTest {
protected:
    void SetUp() override {
        FollowSceneTest::SetUp();
        engine::setLogCapture(true);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        FollowSceneTest::TearDown();
    }
    // Every step painted over until it counts as done, then on to the freeze before the save.
    void drawToTheEnd() {
        for (int k = 0; k < step().stepCount; ++k) {
            ASSERT_EQ(step().curStep, k);
            for (const std::string& piece : step().getStepPics(k)) paintRows(piece, 1, 1000);
            director.runFor(1.6);
            if (k + 1 < step().stepCount) director.runFor(followscene::kStepChange);
        }
        director.runFor(3.2);
        ASSERT_TRUE(widget("Image_confirm_over")->isVisible()) << "the drawing did not reach its finale";
    }
};

TEST_F(GuidedPageFaultTest, AFailedPageSaveMarksNothingAndLetsTheChildPlay) {
    for (faults::WriteFault fault : faults::kWriteFaults) {
        SCOPED_TRACE(faults::nameOf(fault));
        openForDrawing();
        ASSERT_FALSE(HasFatalFailure());
        drawToTheEnd();
        ASSERT_FALSE(HasFatalFailure());
        const auto before = faults::filesUnder(files.writablePath());
        {
            faults::WriteFaultScope scope(fault, files.writablePath());
            EXPECT_TRUE(faults::runFramesUntil(
                [] { return faults::loggedStartingWith("STEP: the drawing could not be written to "); }));
        }
        EXPECT_EQ(faults::changes(before, faults::filesUnder(files.writablePath())),
                  std::vector<std::string>{});
        EXPECT_TRUE(workingFilesShipped());
        EXPECT_FALSE(engine::SettingsStore::instance().getBool("spine1", false));
        // The child sees and hears that the drawing was not kept.
        EXPECT_EQ(faults::tipText(follow), QzGlobal::getInstance()->getString("savefail"));
        const std::vector<std::string> effects = takeEffects();
        EXPECT_NE(std::find(effects.begin(), effects.end(), QzSaves::kNotSavedSound), effects.end());

        director.runFor(0.6);  // past the confirm button's lock-out
        tap(widget("Image_confirm_over"));
        director.runFor(1.1);
        EXPECT_TRUE(step().playStarted);
    }
}

}  // namespace
