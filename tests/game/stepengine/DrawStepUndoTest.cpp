// Undo and redo in guided drawing: the strokes of the step being drawn come off and back exactly,
// and once the next step opens undo cannot reach the strokes of the step before.
#include "StepFixture.h"
#include "engine/nodes/RenderTexture.h"

namespace {

using engine::Vec2;
using stepengine::StepEngineTest;

std::vector<std::uint8_t> bytesOf(engine::RenderTexture* texture) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(texture->target().pixels());
    return {at, at + static_cast<std::size_t>(texture->width()) * texture->height() * 4};
}

class DrawStepUndoTest : public StepEngineTest {};

TEST_F(DrawStepUndoTest, StrokesOfTheStepComeOffAndBackButNeverThoseOfAnEarlierStep) {
    std::unique_ptr<DrawStep> step = openPackPicture(1);
    ASSERT_TRUE(step->stepReady);
    routeTouchesTo(step.get());
    const std::string piece = step->stepPieces.front();
    engine::RenderTexture* strokes = step->strokeRTs.at(piece);
    const float side = static_cast<float>(strokes->width());
    auto across = [side](float y) {
        std::vector<Vec2> points;
        for (float x = 2; x < side - 2; x += 6) points.emplace_back(x, y);
        return points;
    };
    EXPECT_FALSE(step->strokeHistory.canUndo());

    std::vector<std::vector<std::uint8_t>> states{bytesOf(strokes)};
    for (float y : {side * 0.4f, side * 0.6f}) {
        drag(*step, piece, across(y));
        states.push_back(bytesOf(strokes));
        ASSERT_NE(states.back(), states[states.size() - 2]) << "the stroke drew";
    }
    ASSERT_TRUE(step->strokeHistory.undo());
    EXPECT_EQ(bytesOf(strokes), states[1]);
    ASSERT_TRUE(step->strokeHistory.undo());
    EXPECT_EQ(bytesOf(strokes), states[0]);
    ASSERT_TRUE(step->strokeHistory.redo());
    EXPECT_EQ(bytesOf(strokes), states[1]);

    // The next step: what was drawn in this one stays, whatever undo is asked for.
    step->showNext();
    ASSERT_TRUE(runUntil([&] { return step->stepReady; }));
    EXPECT_FALSE(step->strokeHistory.canUndo());
    EXPECT_FALSE(step->strokeHistory.canRedo());
    EXPECT_FALSE(step->strokeHistory.undo());
    EXPECT_EQ(bytesOf(strokes), states[1]);
}

}  // namespace
