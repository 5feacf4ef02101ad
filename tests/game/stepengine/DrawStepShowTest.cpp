// DrawStep moving from step to step on the pack's pictures, through the real director's clock:
// the timeline of a step change and the owner's call-backs, the view centred on each step, pieces
// placed by the layout or a placement file, the guides of a step left behind turned white, going
// back, a second showNext during a change, and the first step's demonstration and the eyes.
#include <algorithm>
#include <cstdio>

#include "StepFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Vec2;
using stepengine::StepEngineTest;
using stepengine::pixelsOf;

// Opaque pixels of the texture that are not exactly white, and pixels that are neither opaque
// white nor fully transparent.
struct GuideCount {
    int coloured = 0;
    int partial = 0;
};
GuideCount countGuide(engine::RenderTexture* guide) {
    GuideCount count;
    const RefPtr<Image> image = pixelsOf(guide);
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const engine::Color4B c = image->pixelAt(x, y);
            const bool white = c == engine::Color4B(255, 255, 255, 255);
            if (c.a == 255 && !white) ++count.coloured;
            if (c.a != 0 && !white) ++count.partial;
        }
    }
    return count;
}

class DrawStepShowTest : public StepEngineTest {
protected:
    // The view of step k puts its step node's point, relative to the skeleton's origin at the
    // container's centre, at the screen's centre, at the step node's zoom.
    void expectViewOf(const DrawStep& step, int k) const {
        engine::Node* view = step.skin.getStepNode(k + 1);
        ASSERT_NE(view, nullptr);
        const Vec2 q = view->parent()->convertToWorldSpace(view->position());
        const Vec2 centre = step.rootContainer->convertToWorldSpace(Vec2(667 + q.x, 375 + q.y));
        EXPECT_NEAR(centre.x, 667.0f, 0.01f) << "step " << k;
        EXPECT_NEAR(centre.y, 375.0f, 0.01f) << "step " << k;
        EXPECT_FLOAT_EQ(step.rootContainer->scale(), view->scale()) << "step " << k;
    }
    static bool onStage(const DrawStep& step, const std::string& piece) {
        return step.guideRTs.at(piece)->parent() == step.rootContainer &&
               step.clips.at(piece)->parent() == step.rootContainer;
    }
};

TEST_F(DrawStepShowTest, AStepChangeFollowsItsTimeline) {
    usePackPicture(1);
    DrawStep step;
    step.setRootNode(owner.get());
    step.prepareNodes();

    // At once: the first step's pieces on stage with hidden guides, its view taken at once.
    EXPECT_EQ(step.curStep, 0);
    EXPECT_EQ(step.maxStep, 0);
    EXPECT_FALSE(step.stepReady);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"updateStepCtl(1)", "changePen()"}));
    EXPECT_EQ(step.stepPieces, (std::vector<std::string>{"pic_head"}));
    engine::RenderTexture* guide = step.guideRTs.at("pic_head").get();
    EXPECT_TRUE(onStage(step, "pic_head"));
    EXPECT_FALSE(onStage(step, "pic_body"));
    EXPECT_EQ(guide->localZOrder(), 300);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(step.strokeRTs.at("pic_head")->isVisible());
    step.fillPieces();  // (the frames of the scene's fade-in fill the pieces and their guides)
    EXPECT_GT(countGuide(guide).coloured, 100) << "the artwork is drawn into the guide";
    expectViewOf(step, 0);

    // Stroke layer, guide and stencil sit where the skeleton draws the piece.
    engine::Node* slot = step.skin.getNodeByKey("pic_head");
    const Vec2 at = step.bodySkeleton->position() + slot->parent()->convertToWorldSpace(slot->position());
    for (engine::Node* node : {static_cast<engine::Node*>(guide), static_cast<engine::Node*>(step.strokeRTs.at("pic_head")),
                               step.clips.at("pic_head")->stencil()}) {
        EXPECT_FLOAT_EQ(node->position().x, at.x);
        EXPECT_FLOAT_EQ(node->position().y, at.y);
    }
    EXPECT_FLOAT_EQ(step.clips.at("pic_head")->stencil()->rotation(), slot->rotation());

    director.runFor(0.45);
    EXPECT_TRUE(step.guideImages.empty());
    director.runFor(0.1);
    ASSERT_EQ(step.guideImages.count("pic_head"), 1u) << "snapshot at 0.5 s";
    EXPECT_FALSE(step.bodySkeleton->isVisible());

    director.runFor(1.3);  // 1.85 s: the character introduces the step
    EXPECT_TRUE(step.bodySkeleton->isVisible());
    EXPECT_EQ(step.bodySkeleton->localZOrder(), 400);
    ASSERT_NE(step.bodySkeleton->currentEntry(), nullptr);
    EXPECT_EQ(step.bodySkeleton->currentEntry()->animation, step.bodySkeleton->findAnimation("step1"));
    EXPECT_FALSE(step.stepReady);
    EXPECT_FALSE(guide->isVisible());

    director.runFor(0.8);  // 2.65 s: the step is open
    EXPECT_EQ(step.bodySkeleton->localZOrder(), 1);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(step.stepReady);
    EXPECT_EQ(owner->calls.back(), "updateStepCtl(0)");
    EXPECT_EQ(owner->calls.size(), 3u);
}

// Picture 7 has a placement file: its pieces sit at the file's points instead of the layout's.
// The pack's file agrees with the layout, so the log line tells which was used.
TEST_F(DrawStepShowTest, APlacementFilePlacesThePieces) {
    std::unique_ptr<DrawStep> step = openPackPicture(7);
    ASSERT_TRUE(step->skin.hasPlacement);
    ASSERT_EQ(step->stepPieces, (std::vector<std::string>{"pic_head"}));
    const Vec2 offset = step->skin.getNodeJsonPos("pic_head");
    const Vec2 expected = step->bodySkeleton->position() + offset;
    EXPECT_EQ(step->guideRTs.at("pic_head")->position(), expected);
    EXPECT_EQ(step->strokeRTs.at("pic_head")->position(), expected);
    EXPECT_EQ(step->clips.at("pic_head")->stencil()->position(), expected);
    char line[64];
    std::snprintf(line, sizeof line, "poshelp x=%f,y=%f", offset.x, offset.y);
    EXPECT_TRUE(logged(line));
}

TEST_F(DrawStepShowTest, LaterStepsPanAndZoomAndWhitenTheStepLeft) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    const float firstScale = step->rootContainer->scale();
    const Vec2 firstPosition = step->rootContainer->position();
    owner->calls.clear();

    step->showNext();
    EXPECT_EQ(step->curStep, 1);
    EXPECT_EQ(step->maxStep, 1);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"updateStepCtl(1)", "changePen()"}));
    EXPECT_EQ(step->stepPieces, (std::vector<std::string>{"pic_body"}));
    EXPECT_TRUE(onStage(*step, "pic_body"));
    EXPECT_TRUE(onStage(*step, "pic_head")) << "finished pieces stay on stage";

    // The piece left shows only its white areas, drawn premultiplied.
    engine::RenderTexture* head = step->guideRTs.at("pic_head").get();
    const GuideCount whitened = countGuide(head);
    EXPECT_EQ(whitened.partial, 0);
    EXPECT_EQ(head->sprite()->blendFunc(), engine::BlendFunc::premultiplied());
    EXPECT_GT(countGuide(step->guideRTs.at("pic_body").get()).coloured, 100);

    // The layout's stacking order is restored for pieces on stage; the new one is on top.
    EXPECT_EQ(head->localZOrder(), step->skin.zOrderByName.at("pic_head") + 100);
    EXPECT_EQ(step->clips.at("pic_head")->localZOrder(), head->localZOrder());
    EXPECT_EQ(step->guideRTs.at("pic_body")->localZOrder(), 300);

    director.runFor(0.5);
    EXPECT_FLOAT_EQ(step->rootContainer->scale(), firstScale) << "the view has not moved yet";
    EXPECT_EQ(step->rootContainer->position(), firstPosition);
    director.runFor(0.5);
    const Vec2 halfway = step->rootContainer->position();
    EXPECT_NE(halfway, firstPosition) << "moving over 1 s";
    director.runFor(kStepChange - 1.0);
    expectViewOf(*step, 1);
    EXPECT_FLOAT_EQ(step->viewScale, step->skin.getStepNode(2)->scale());
    EXPECT_TRUE(step->stepReady);
    EXPECT_EQ(owner->calls.back(), "updateStepCtl(0)");
}

TEST_F(DrawStepShowTest, ShowNextDuringAChangeOnlyDisablesTheButtons) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    owner->calls.clear();
    step->showNext();
    director.runFor(1.0);
    step->showNext();
    EXPECT_EQ(step->curStep, 1);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"updateStepCtl(1)", "changePen()", "updateStepCtl(1)"}));
    director.runFor(kStepChange);
    EXPECT_EQ(step->curStep, 1);
    EXPECT_TRUE(step->stepReady);
    EXPECT_EQ(owner->calls.back(), "updateStepCtl(0)") << "the change under way re-enables them";
}

TEST_F(DrawStepShowTest, StepBackShowsThePreviousStepAgain) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    step->showNext();
    director.runFor(kStepChange);
    const Image* bodySnapshot = step->guideImages.at("pic_body").get();
    step->showNext();
    director.runFor(kStepChange);
    ASSERT_EQ(step->curStep, 2);
    const std::vector<std::string> legs = step->getStepPics(2);
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_EQ(countGuide(step->guideRTs.at("pic_body").get()).partial, 0) << "whitened when left";

    step->stepBack();
    EXPECT_EQ(step->curStep, 1);
    EXPECT_EQ(step->maxStep, 2);
    for (const std::string& leg : legs) EXPECT_FALSE(onStage(*step, leg)) << leg;
    EXPECT_TRUE(onStage(*step, "pic_body"));
    EXPECT_EQ(step->stepPieces, (std::vector<std::string>{"pic_body"}));
    EXPECT_GT(countGuide(step->guideRTs.at("pic_body").get()).coloured, 100) << "the artwork is drawn again";

    director.runFor(kStepChange);
    EXPECT_TRUE(step->stepReady);
    EXPECT_EQ(step->guideImages.at("pic_body").get(), bodySnapshot) << "snapshots are taken once";
    expectViewOf(*step, 1);
}

// The line art over the pieces follows the steps shown, back included; the white shapes under
// them wait for the frozen view; both leave with it.
TEST_F(DrawStepShowTest, LineArtFollowsTheStepsShown) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    const auto playing = [](engine::SkeletonAnimation* skeleton, const std::string& name) {
        const engine::TrackEntry* entry = skeleton ? skeleton->currentEntry() : nullptr;
        return entry && entry->animation == skeleton->findAnimation(name) && skeleton->isVisible();
    };
    ASSERT_NE(step->lineSkeleton, nullptr);
    ASSERT_NE(step->underlaySkeleton, nullptr);
    EXPECT_EQ(step->lineSkeleton->localZOrder(), 350) << "over the current step's strokes";
    EXPECT_LT(step->underlaySkeleton->localZOrder(), 0) << "under every piece";
    EXPECT_EQ(step->lineSkeleton->position(), step->bodySkeleton->position());
    EXPECT_TRUE(playing(step->lineSkeleton, "line1"));
    EXPECT_FALSE(step->underlaySkeleton->isVisible()) << "the white page is under the drawing";
    step->showNext();
    director.runFor(kStepChange);
    EXPECT_TRUE(playing(step->lineSkeleton, "line2"));
    step->stepBack();
    director.runFor(kStepChange);
    EXPECT_TRUE(playing(step->lineSkeleton, "line1"));

    while (step->curStep < step->stepCount) {
        step->showNext();
        director.runFor(kStepChange);
    }
    engine::SkeletonAnimation* shapes = step->underlaySkeleton;
    engine::RefPtr<engine::Node> keep(shapes);
    director.runFor(3.2);  // the finale's shrink, then the freeze
    EXPECT_TRUE(playing(shapes, "fill4")) << "every piece's white shape, for the frozen view";
    EXPECT_EQ(step->lineSkeleton, nullptr);
    EXPECT_EQ(step->underlaySkeleton, nullptr);
}

TEST_F(DrawStepShowTest, DemonstrationAndEyesDependOnThePicture) {
    struct Case {
        int picture;
        bool demonstration;
        bool eyes;
    };
    for (const Case c : {Case{1, true, true}, Case{2, false, true}, Case{9, false, false}}) {
        SCOPED_TRACE(c.picture);
        std::unique_ptr<DrawStep> step = openPackPicture(c.picture);
        ASSERT_TRUE(step->stepReady);
        EXPECT_EQ(step->guideSkeleton != nullptr, c.demonstration);
        if (step->guideSkeleton) {
            EXPECT_TRUE(step->guideSkeleton->isVisible());
            EXPECT_EQ(step->guideSkeleton->localZOrder(), 400);
            EXPECT_EQ(step->guideSkeleton->position(), step->bodySkeleton->position());
            ASSERT_NE(step->guideSkeleton->currentEntry(), nullptr);
            EXPECT_TRUE(step->guideSkeleton->currentEntry()->loop);
            EXPECT_EQ(step->guideSkeleton->currentEntry()->animation, step->guideSkeleton->findAnimation("add1_1"));
        }
        EXPECT_EQ(step->eyeSkeleton != nullptr, c.eyes);
        if (step->eyeSkeleton) {
            EXPECT_EQ(step->eyeSkeleton->parent(), step->rootContainer);
            EXPECT_EQ(step->eyeSkeleton->localZOrder(), 200);
            ASSERT_NE(step->eyeSkeleton->currentEntry(), nullptr);
            EXPECT_EQ(step->eyeSkeleton->currentEntry()->animation, step->eyeSkeleton->findAnimation("act0"));
            // The next blink restarts act0 within 9 s.
            const double before = step->eyeSkeleton->currentEntry()->trackTime;
            director.runFor(9.1);
            EXPECT_LT(step->eyeSkeleton->currentEntry()->trackTime, before + 9.0);
        }
        step->rootContainer->removeFromParent();
    }
}

TEST_F(DrawStepShowTest, ATouchHidesTheDemonstrationUntilFiveSecondsWithoutAFinger) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    ASSERT_TRUE(step->guideSkeleton && step->guideSkeleton->isVisible());

    step->onTouchBegin(Vec2(10, 10));
    EXPECT_FALSE(step->guideSkeleton->isVisible());
    director.runFor(5.1);
    EXPECT_FALSE(step->guideSkeleton->isVisible()) << "the finger is still down";
    step->onTouchEnd(Vec2(10, 10));
    director.runFor(4.6);
    EXPECT_FALSE(step->guideSkeleton->isVisible());
    director.runFor(0.4);
    EXPECT_TRUE(step->guideSkeleton->isVisible()) << "back 5 s after the last try";

    // After the first step it goes at the next showNext or touch.
    step->showNext();
    director.runFor(kStepChange);
    ASSERT_NE(step->guideSkeleton, nullptr);
    EXPECT_FALSE(step->guideSkeleton->isVisible());
    step->onTouchBegin(Vec2(10, 10));
    EXPECT_EQ(step->guideSkeleton, nullptr);
}

}  // namespace
