// DrawStep deciding when a step of pack picture 1 is done, driven by real touches on its first
// step (the head, 55 % to cover): the check 1.5 s after the last lift, grading, moving on when
// covered, the automatic advance after 5 s without drawing, and the encouraging sounds.
#include <algorithm>
#include <set>

#include "StepFixture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/audio/silent/SilentAudio.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using stepengine::StepEngineTest;

// Each test draws through the routed touches, then runs the director's clock for just under and
// just over a deadline, and reads the step's state and the calls recorded by the owner and the
// silent audio.
class DrawStepFinishTest : public StepEngineTest {
protected:
    // The base set-up has to run first. A failed assertion here skips the test body, so each test
    // can count on starting at step 0 with no step change running.
    void SetUp() override {
        StepEngineTest::SetUp();
        step = openPackPicture(1);
        ASSERT_TRUE(step->stepReady);
        ASSERT_EQ(step->curStep, 0);
        routeTouchesTo(step.get());
    }

    engine::RenderTexture* guideOf(const std::string& name) const { return step->guideRTs.at(name).get(); }
    void drag(const std::string& name, const std::vector<Vec2>& locals) { StepEngineTest::drag(*step, name, locals); }
    // A short scribble in the middle of the piece's square.
    void scribble(const std::string& name) {
        const float mid = guideOf(name)->width() / 2.0f;
        drag(name, {{mid - 6, mid}, {mid - 2, mid}, {mid + 2, mid}, {mid + 6, mid}});
    }
    // Paints the whole square, one horizontal stroke every few rows.
    void coverAll(const std::string& name) {
        // The guide is square, so its width bounds both axes. Points lie at 1, 5, 9 and so on
        // below the side; a side of 10 gives three strokes of three points.
        const float side = guideOf(name)->width();
        for (float y = 1; y < side; y += 4) {
            std::vector<Vec2> line;
            for (float x = 1; x < side; x += 4) line.emplace_back(x, y);
            drag(name, line);
        }
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> played;
        // The cast is unchecked and holds only while the current audio is the silent one.
        auto& audio = static_cast<engine::SilentAudio&>(engine::Audio::current());
        for (const engine::AudioCall& call : audio.calls()) {
            if (call.op == engine::AudioCall::Op::PlayEffect) played.push_back(call.file);
        }
        return played;
    }
    // Matches the recorded text exactly and counts from the start of the test, so callers compare
    // a count taken before with one taken after.
    int gradings() const {
        return static_cast<int>(std::count(owner->calls.begin(), owner->calls.end(), "updateStepCtl(0)"));
    }

    std::unique_ptr<DrawStep> step;
};

TEST_F(DrawStepFinishTest, ALittleInkIsMeasuredButDoesNotFinishTheStep) {
    scribble("pic_head");
    const int before = gradings();
    director.runFor(1.4);
    EXPECT_EQ(step->stepLevels[0], 0) << "measured before 1.5 s";
    director.runFor(0.2);
    EXPECT_EQ(gradings(), before + 1);
    EXPECT_EQ(step->stepLevels[0], 1);
    const float coverage = step->checkPicFinish("pic_head");
    EXPECT_GT(coverage, 0.0f);
    // Half of 0.55 is 0.275, which keeps the scribble well away from finishing the step.
    EXPECT_LT(coverage, 0.55f / 2);
    EXPECT_TRUE(step->stepReady);
    EXPECT_EQ(step->curStep, 0);
}

TEST_F(DrawStepFinishTest, CoveringThePieceFinishesTheStepOnlyAfterTheDelay) {
    coverAll("pic_head");
    EXPECT_GT(step->checkPicFinish("pic_head"), 0.55f);
    director.runFor(1.4);
    EXPECT_EQ(step->curStep, 0);
    EXPECT_TRUE(step->stepReady);
    director.runFor(0.2);
    EXPECT_EQ(step->stepLevels[0], 2);
    EXPECT_EQ(step->curStep, 1);
    EXPECT_FALSE(step->stepReady) << "the step change should be under way";
}

TEST_F(DrawStepFinishTest, ANewStrokeWithinTheDelayPostponesTheCheck) {
    coverAll("pic_head");
    // The second lift comes at 1.0 s. At 2.0 s the first lift's 1.5 s are over but the second's
    // are not; at 2.6 s both are.
    director.runFor(1.0);
    scribble("pic_head");
    director.runFor(1.0);
    EXPECT_EQ(step->curStep, 0) << "the first lift's check was not cancelled";
    EXPECT_EQ(step->stepLevels[0], 0);
    director.runFor(0.6);
    EXPECT_EQ(step->curStep, 1);
}

TEST_F(DrawStepFinishTest, FiveSecondsWithoutDrawingMoveOnFromALaterStep) {
    // The first step has a demonstration and waits for the child; the second does not.
    step->showNext();
    director.runFor(kStepChange);
    ASSERT_EQ(step->curStep, 1);
    ASSERT_TRUE(step->stepReady);
    scribble("pic_body");
    director.runFor(4.9);
    EXPECT_EQ(step->curStep, 1);
    EXPECT_EQ(step->stepLevels[1], 1);
    // Counted after the grading at 1.5 s, so only a sound from the advance itself could change the
    // number.
    const std::size_t soundsBefore = effects().size();
    director.runFor(0.2);
    EXPECT_EQ(step->curStep, 2);
    EXPECT_EQ(effects().size(), soundsBefore) << "the automatic advance plays no sound";
}

TEST_F(DrawStepFinishTest, AFingerRestingOnTheScreenHoldsTheAutomaticAdvance) {
    step->showNext();
    director.runFor(kStepChange);
    scribble("pic_body");
    director.runFor(4.0);
    // Only a touch-down is sent, at 4.0 s, so the 5 s limit passes at 5.1 s with the finger still
    // held.
    touch(TouchPhase::Began, sceneOf(*step, "pic_body", {1, 1}));
    director.runFor(1.1);
    EXPECT_EQ(step->curStep, 1) << "moved on under a resting finger";
    // Clearing the flag directly avoids the check that a lift would start. The clock then reaches
    // 10.1 s, just past a second 5 s wait.
    step->touching = false;  // the finger is lifted off screen, without a lift event
    director.runFor(5.0);
    EXPECT_EQ(step->curStep, 2) << "the timer should try again 5 s later";
}

TEST_F(DrawStepFinishTest, TheLastStepAlwaysSaysTooGood) {
    step->curStep = step->stepCount - 1;
    for (int i = 0; i < 20; ++i) step->randomEncourage();
    const std::vector<std::string> played = effects();
    ASSERT_EQ(played.size(), 20u);
    for (const std::string& file : played) {
        EXPECT_TRUE(file == "music/toogood1.mp3" || file == "music/toogood2.mp3") << file;
    }
}

TEST_F(DrawStepFinishTest, CelebrationsPlayEachSoundOnceBeforeAnyRepeats) {
    // About 55 % of the draws celebrate; 200 draws give well over ten.
    for (int i = 0; i < 200; ++i) step->randomEncourage();
    const std::vector<std::string> played = effects();
    ASSERT_GE(played.size(), 10u);
    for (std::size_t round = 0; round < 2; ++round) {
        // The slices are draws 0 to 4 and 5 to 9. A repeat within a slice would shrink its set
        // below five and fail the comparison.
        const std::set<std::string> five(played.begin() + round * 5, played.begin() + round * 5 + 5);
        EXPECT_EQ(five, (std::set<std::string>{"music/celebrate1.mp3", "music/celebrate2.mp3", "music/celebrate3.mp3",
                                               "music/celebrate4.mp3", "music/celebrate5.mp3"}));
    }
}

}  // namespace
