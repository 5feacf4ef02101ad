// DrawStep's play mode on the pack's pictures, started as the scene does for a saved drawing
// opened from the gallery (no step drawn): the character fading in where the finale left it, the
// start of play, walking 2.8 points a frame towards a held finger through the real dispatcher
// and stopping within 10 points or when the finger lifts, mirroring by "headleft", the three
// actions; and the eyes blinking at whole-second intervals of 4 to 9 s while the child draws.
#include <algorithm>
#include <cmath>
#include <set>

#include "StepFixture.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using stepengine::StepEngineTest;

class DrawStepPlayTest : public StepEngineTest {
protected:
    // Picture n played at once, as the scene's play mode does: the play controls first, then play.
    void play(int n) {
        usePackPicture(n);
        step = std::make_unique<DrawStep>();
        step->setRootNode(owner.get());
        owner->stepEngine = step.get();
        routeTouchesTo(step.get());
        owner->preparePlayUI();
        step->gotoPlay();
    }
    std::vector<std::string> takeEffects() {
        return qztest::takeEffects(static_cast<engine::SilentAudio&>(engine::Audio::current()));
    }
    bool playing(const std::string& animation, bool loop = true) const {
        const engine::TrackEntry* entry = step->bodySkeleton->currentEntry();
        return entry && entry->animation == step->bodySkeleton->findAnimation(animation) &&
               entry->loop == loop;
    }
    Vec2 character() const { return step->bodySkeleton->position(); }

    std::unique_ptr<DrawStep> step;
};

TEST_F(DrawStepPlayTest, TheCharacterFadesInWhereTheFinaleLeftItThenPlays) {
    play(1);
    engine::SkeletonAnimation* body = step->bodySkeleton;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->parent(), step->rootContainer);
    EXPECT_EQ(body->localZOrder(), 100);
    EXPECT_EQ(character(), Vec2(667, 375 - 190));
    EXPECT_FLOAT_EQ(body->scale(), 0.6f);
    EXPECT_EQ(body->opacity(), 0);
    EXPECT_TRUE(playing("stop"));
    EXPECT_FLOAT_EQ(step->rootContainer->scale(), 1.0f);
    EXPECT_EQ(step->rootContainer->position(), Vec2(0, 0));
    EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled()) << "switched on again";
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"music/finish_allstep.mp3"}));

    director.runFor(0.5);
    EXPECT_NEAR(body->opacity(), 128, 6);
    EXPECT_FALSE(step->playStarted);
    EXPECT_FALSE(ownerWasCalled("showActPanel(1)"));

    director.runFor(0.55);
    EXPECT_EQ(body->opacity(), 255);
    EXPECT_TRUE(step->playStarted);
    EXPECT_TRUE(playing("anim1"));
    EXPECT_TRUE(ownerWasCalled("showActPanel(1)"));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"music/spine1.mp3"}));
}

// Touches during the fade-in still go to the drawing part, which has no step to draw in.
TEST_F(DrawStepPlayTest, TheCharacterWalksTowardsAHeldFingerAndMirrorsByHeadleft) {
    struct Case {
        int picture;
        int facing;
    };
    for (const Case c : {Case{1, 1}, Case{4, -1}}) {
        SCOPED_TRACE("spine" + std::to_string(c.picture));
        play(c.picture);
        ASSERT_EQ(step->facing, c.facing);
        touch(TouchPhase::Began, character() + Vec2(300, 0));
        touch(TouchPhase::Ended, character() + Vec2(300, 0));
        director.runFor(1.05);
        ASSERT_TRUE(step->playStarted);
        const Vec2 home = character();
        EXPECT_EQ(home, Vec2(667, 185)) << "a touch during the fade-in moves nothing";

        // Right: 2.8 points a frame; the artwork faces right unless it is drawn facing left.
        touch(TouchPhase::Began, home + Vec2(300, 0));
        director.runFrames(10);
        EXPECT_NEAR(character().x, home.x + 28, 1e-3);
        EXPECT_FLOAT_EQ(character().y, home.y);
        EXPECT_FLOAT_EQ(step->bodySkeleton->scaleX(), 0.6f * c.facing);
        EXPECT_FLOAT_EQ(step->bodySkeleton->scaleY(), 0.6f);

        // Dragged up and to the left: 2.8 points a frame along the way to the finger, mirrored.
        Vec2 at = character();
        const Vec2 finger = at + Vec2(-120, 160);
        touch(TouchPhase::Moved, finger);
        director.runFrames(5);
        EXPECT_NEAR(character().distance(at), 14.0f, 1e-3);
        EXPECT_NEAR(character().x, at.x - 14.0f * 0.6f, 1e-3);
        EXPECT_FLOAT_EQ(step->bodySkeleton->scaleX(), -0.6f * c.facing);

        // Straight above counts as walking left.
        at = character();
        touch(TouchPhase::Moved, at + Vec2(0, 200));
        director.runFrames(3);
        EXPECT_FLOAT_EQ(character().x, at.x);
        EXPECT_NEAR(character().y, at.y + 8.4f, 1e-3);
        EXPECT_FLOAT_EQ(step->bodySkeleton->scaleX(), -0.6f * c.facing);

        // It stops once within 10 points of the finger, and at once when the finger lifts.
        at = character();
        touch(TouchPhase::Moved, at + Vec2(30, 0));
        director.runFrames(20);
        const float left = (at + Vec2(30, 0)).distance(character());
        EXPECT_LT(left, 10.0f);
        EXPECT_GT(left, 10.0f - 2.8f);
        touch(TouchPhase::Moved, at + Vec2(200, 0));
        director.runFrames(1);
        at = character();
        touch(TouchPhase::Ended, at + Vec2(200, 0));
        EXPECT_EQ(step->playTarget, Vec2(0, 0));
        director.runFrames(10);
        EXPECT_EQ(character(), at) << "walked on after the finger lifted";
        EXPECT_FALSE(step->touching);

        step->rootContainer->removeFromParent();
        step.reset();
    }
}

// Held in a corner, the finger leads the character to the edge of the stage and no further: the
// whole character, jumping or mirrored, stays on screen and clear of the buttons on both sides.
TEST_F(DrawStepPlayTest, TheCharacterStaysOnTheStageWhereverTheFingerIs) {
    play(1);
    director.runFor(1.05);
    ASSERT_TRUE(step->playStarted);
    step->changeAct(2);  // the jump
    for (const Vec2 corner : {Vec2(1330, 745), Vec2(4, 745), Vec2(4, 4), Vec2(1330, 4)}) {
        SCOPED_TRACE(corner.x + corner.y);
        touch(TouchPhase::Began, corner);
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (int frame = 0; frame < 600; ++frame) {
            director.runFrames(1);
            const engine::Rect box = step->bodySkeleton->boundingBox();
            left = std::min(left, box.minX()), right = std::max(right, box.maxX());
            top = std::max(top, box.maxY()), bottom = std::min(bottom, box.minY());
        }
        touch(TouchPhase::Ended, corner);
        EXPECT_GE(left, 139.5f);
        EXPECT_LE(right, 1160.5f);
        EXPECT_LE(top, 750.5f);
        EXPECT_GE(bottom, -0.5f);
        // It did go as far as the stage allows.
        EXPECT_LT(std::min(std::fabs(left - 140), std::fabs(right - 1160)), 100.0f);
    }
}

TEST_F(DrawStepPlayTest, TheThreeActionsLoopWithThePicturesSound) {
    play(1);
    step->changeAct(2);  // during the fade-in
    director.runFor(1.05);
    EXPECT_TRUE(playing("anim1")) << "play always starts with the first action";
    takeEffects();

    struct Case {
        int pressed;
        const char* animation;
        int act;
    };
    const Case cases[] = {
        {-1, "anim2", 2}, {3, "anim3", 3}, {1, "anim1", 1}, {5, "anim1", 1}, {0, "anim1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        step->changeAct(c.pressed);
        EXPECT_TRUE(playing(c.animation));
        EXPECT_EQ(step->act, c.act);
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{"music/spine1.mp3"}));
    }
}

TEST_F(DrawStepPlayTest, AnActionChosenBeforeThereIsACharacterIsOnlyRemembered) {
    usePackPicture(1);
    DrawStep idle;
    idle.setRootNode(owner.get());
    idle.changeAct(3);
    EXPECT_EQ(idle.act, 3);
    idle.changeAct(7);
    EXPECT_EQ(idle.act, 7) << "checked only when there is a character to play it";
    EXPECT_TRUE(takeEffects().empty());
}

// The first blink comes at set-up, then one every 4 to 9 whole seconds until the freeze.
TEST_F(DrawStepPlayTest, TheEyesBlinkAtWholeSecondIntervalsOfFourToNine) {
    usePackPicture(2);
    DrawStep drawing;
    drawing.setRootNode(owner.get());
    drawing.prepareNodes();
    engine::SkeletonAnimation* eyes = drawing.eyeSkeleton;
    ASSERT_NE(eyes, nullptr);
    ASSERT_NE(eyes->currentEntry(), nullptr);
    EXPECT_EQ(eyes->currentEntry()->animation, eyes->findAnimation("act0"));
    EXPECT_FALSE(eyes->currentEntry()->loop);
    EXPECT_EQ(eyes->currentEntry()->trackTime, 0.0);

    // A blink restarts act0: its track time falls back.
    std::vector<int> blinkFrames;
    double last = eyes->currentEntry()->trackTime;
    for (int frame = 1; frame <= 90 * 60; ++frame) {
        director.runFrames(1);
        const double now = eyes->currentEntry()->trackTime;
        if (now < last) blinkFrames.push_back(frame);
        last = now;
    }
    ASSERT_GE(blinkFrames.size(), 9u);
    std::set<int> seconds;
    int previous = 0;
    for (int frame : blinkFrames) {
        const int gap = frame - previous;
        const int whole = static_cast<int>(std::lround(gap / 60.0));
        EXPECT_LE(std::abs(gap - whole * 60), 1) << "not a whole number of seconds: " << gap << " frames";
        EXPECT_GE(whole, 4);
        EXPECT_LE(whole, 9);
        seconds.insert(whole);
        previous = frame;
    }
    EXPECT_GT(seconds.size(), 1u) << "the interval is drawn afresh for every blink";
}

}  // namespace
