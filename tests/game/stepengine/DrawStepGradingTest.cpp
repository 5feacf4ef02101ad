// The rules that grade a step and the pauses around a step, pinned with exact coverages: the
// reference of pack picture 1's first piece is replaced by one whose counted pixels lie partly
// under a painted left half of the stroke layer, so that coverage is a chosen fraction.
#include <cmath>
#include <vector>

#include "StepFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using stepengine::StepEngineTest;

const char* const kPiece = "pic_head";

class DrawStepGradingTest : public StepEngineTest {
protected:
    void SetUp() override {
        StepEngineTest::SetUp();
        usePackPicture(1);
        openFirstStep();
    }

    // A fresh drawing of the picture, its first step open, the left half of its piece painted.
    void openFirstStep() {
        // The drawing's delayed calls hold the step engine: they go with its container.
        if (step) step->rootContainer->removeFromParent();
        step.reset();
        step = openPicture();
        ASSERT_TRUE(step->stepReady);
        ASSERT_EQ(step->curStep, 0);
        ASSERT_EQ(step->stepPieces, std::vector<std::string>{kPiece});
        paintLeftHalf();
    }

    void setPercent(int percent) { step->skinDoc.document()["percent"][0].SetInt(percent); }

    // The stroke layer: opaque ink on the left half of the square, nothing on the right.
    void paintLeftHalf() {
        engine::RenderTexture* strokes = step->strokeRTs.at(kPiece);
        const int side = strokes->width();
        auto* ink = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), side / 2.0f, side);
        strokes->beginWithClear(0, 0, 0, 0);
        strokes->visitNode(ink);
        strokes->end();
    }

    // A reference with `under` counted pixels on the painted half and `beside` on the bare half;
    // the bare half also holds opaque white and transparent pixels, which never count.
    void useReference(int under, int beside) {
        const int side = step->strokeRTs.at(kPiece)->width();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
        auto put = [&](int x, int y, engine::Color4B c) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        };
        const engine::Color4B red(200, 30, 30, 255);
        for (int i = 0; i < under; ++i) put(i % (side / 2 - 2), 2 + i / (side / 2 - 2), red);
        for (int i = 0; i < beside; ++i) put(side / 2 + 2 + i % (side / 2 - 4), 2 + i / (side / 2 - 4), red);
        for (int x = side / 2 + 2; x < side - 2; ++x) put(x, side - 3, engine::Color4B(255, 255, 255, 255));
        engine::RefPtr<engine::Image> reference = new engine::Image();
        reference->release();
        reference->initWithRawData(rgba.data(), side, side, false);
        step->guideImages[kPiece] = reference;
    }

    bool advancing() const { return !step->stepReady && step->curStep == 1; }

    std::unique_ptr<DrawStep> step;
};

TEST_F(DrawStepGradingTest, CoverageAgainstThePercentGradesAndAdvances) {
    struct Case {
        int percent, under, beside;
        int level;
        bool advances;
    };
    const Case cases[] = {
        {60, 31, 69, 2, false},  // 31 % reaches half of 60
        {60, 30, 70, 2, false},  // exactly half
        {60, 29, 71, 1, false},
        {60, 61, 39, 2, true},
        {50, 25, 75, 2, false},  // exactly half, in exact float arithmetic
        {55, 27, 73, 2, false},  // half of an odd percent is rounded down
        {50, 50, 50, 2, false},  // the threshold must be exceeded, not met
        {50, 51, 49, 2, true},
        {100, 100, 0, 2, false},  // full coverage never exceeds 100 %
        {0, 0, 0, 1, false},      // nothing counted: not a number, never finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "percent " << c.percent << ", " << c.under << " of "
                                        << c.under + c.beside);
        openFirstStep();
        setPercent(c.percent);
        useReference(c.under, c.beside);
        const float coverage = step->checkPicFinish(kPiece);
        if (c.under + c.beside == 0) {
            EXPECT_TRUE(std::isnan(coverage));
        } else {
            EXPECT_FLOAT_EQ(coverage, static_cast<float>(c.under) / static_cast<float>(c.under + c.beside));
        }
        owner->calls.clear();
        step->checkStepFinish();
        EXPECT_EQ(step->stepLevels[0], c.level);
        EXPECT_TRUE(ownerWasCalled("updateStepCtl(0)")) << "the scene's buttons were not refreshed";
        EXPECT_EQ(advancing(), c.advances);
    }
}

TEST_F(DrawStepGradingTest, ALevelIsNeverLowered) {
    setPercent(60);
    useReference(35, 65);
    step->checkStepFinish();
    ASSERT_EQ(step->stepLevels[0], 2);
    useReference(20, 80);
    step->checkStepFinish();
    EXPECT_EQ(step->stepLevels[0], 2);
    EXPECT_FALSE(advancing());
}

TEST_F(DrawStepGradingTest, AStepOpensForDrawingPointEightSecondsAfterItsIntroduction) {
    step->stepReady = false;
    step->doSpineAct();
    EXPECT_EQ(step->bodySkeleton->localZOrder(), 400) << "the introduction plays over the pieces";
    director.runFor(0.75);
    EXPECT_FALSE(step->stepReady);
    director.runFor(0.1);
    EXPECT_TRUE(step->stepReady);
    EXPECT_EQ(step->bodySkeleton->localZOrder(), 1);
}

TEST_F(DrawStepGradingTest, TheFinaleHoldsTheFrozenViewForPointEightSeconds) {
    step->curStep = step->stepCount;
    step->saveFile();
    director.runFor(3.0 + 1.0 / 60);
    ASSERT_TRUE(ownerWasCalled("showConfirmBtn(1)")) << "the view was not frozen after the 3 s shrink";
    engine::RenderTexture* guide = step->guideRTs.at(kPiece).get();
    director.runFor(0.75);
    EXPECT_NE(guide->parent(), nullptr) << "the pieces went before the pause was over";
    director.runFor(0.1);
    EXPECT_EQ(guide->parent(), nullptr);
}

}  // namespace
