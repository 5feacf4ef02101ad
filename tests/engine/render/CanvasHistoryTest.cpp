// Canvas history: sequences of strokes, eraser strokes, undos and redos checked pixel for pixel
// against the canvas as it was; several canvases and outside state in one level; the limits; and
// the memory that fifty full-screen scribbles take.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/CanvasHistory.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TileCodec.h"
#include "tests/support/Scribble.h"

namespace {

using engine::CanvasHistory;
using engine::RenderTarget;
using Pixels = std::vector<std::uint32_t>;

Pixels pixelsOf(const RenderTarget& target) {
    return Pixels(target.pixels(), target.pixels() + static_cast<std::size_t>(target.width()) * target.height());
}

// A stroke of its own for every number: a few random points, one of a few colours.
void stroke(RenderTarget& target, const engine::Texture2D* brush, int number, bool eraser) {
    std::mt19937 random(static_cast<unsigned>(number) * 7919u + 1);
    std::uniform_real_distribution<float> x(0, static_cast<float>(target.width()));
    std::uniform_real_distribution<float> y(0, static_cast<float>(target.height()));
    std::vector<engine::Vec2> path;
    for (int i = 0; i < 5; ++i) path.push_back({x(random), y(random)});
    const engine::Color4B colours[3] = {{230, 40, 40, 255}, {40, 90, 220, 255}, {250, 200, 30, 255}};
    qztest::scribble(target, brush, path, eraser ? engine::Color4B{255, 255, 255, 255} : colours[number % 3],
                     eraser ? engine::BlendFunc::erase() : engine::BlendFunc::premultiplied());
}

struct Sequence {
    const char* name;
    // S a stroke, E an eraser stroke, D a stroke not yet committed, U undo, R redo.
    const char* steps;
};

class CanvasHistorySequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(CanvasHistorySequence, EveryStepShowsTheCanvasAsItWasAtThatPoint) {
    // An odd size, so the tiles at the right and top edges are partial.
    RenderTarget canvas(203, 117, false);
    engine::RefPtr<engine::Texture2D> brush = qztest::softBrush(18);
    CanvasHistory history;
    history.track({&canvas});

    // What the canvas looked like at each point of the history, and where it is now.
    std::vector<Pixels> states{pixelsOf(canvas)};
    std::size_t at = 0;
    int strokes = 0;
    for (const char* step = GetParam().steps; *step; ++step) {
        const std::string where = std::string("step ") + std::to_string(step - GetParam().steps) + " '" + *step + "'";
        switch (*step) {
        case 'S':
        case 'E':
        case 'D':
            stroke(canvas, brush.get(), ++strokes, *step == 'E');
            if (*step != 'D') {
                ASSERT_TRUE(history.commit()) << where;
            }
            states.resize(at + 1);
            states.push_back(pixelsOf(canvas));
            ++at;
            break;
        case 'U':
            EXPECT_EQ(history.undo(), at > 0) << where;
            if (at > 0) --at;
            break;
        case 'R':
            EXPECT_EQ(history.redo(), at + 1 < states.size()) << where;
            if (at + 1 < states.size()) ++at;
            break;
        }
        ASSERT_TRUE(pixelsOf(canvas) == states[at]) << where;
        EXPECT_EQ(history.canUndo(), at > 0) << where;
        EXPECT_EQ(history.canRedo(), at + 1 < states.size()) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, CanvasHistorySequence,
                         ::testing::Values(Sequence{"UndoEverything", "SSSUUUU"},
                                           Sequence{"RedoEverything", "SSSUUURRRR"},
                                           Sequence{"ANewStrokeForgetsRedo", "SSUUSRR"},
                                           Sequence{"EraserStrokes", "SESEUURUR"},
                                           Sequence{"NothingToUndoOnAFreshCanvas", "URUR"},
                                           Sequence{"UnfinishedStrokeIsWhatUndoTakes", "SDUUR"},
                                           Sequence{"BackAndForth", "SSSUURUUSERUURR"}),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

TEST(CanvasHistory, OneLevelSpansSeveralCanvasesAndStateOutsideThePixels) {
    RenderTarget left(64, 64, false), right(40, 90, false);
    engine::RefPtr<engine::Texture2D> brush = qztest::softBrush(12);
    CanvasHistory history;
    history.track({&left, &right});
    const Pixels leftBefore = pixelsOf(left), rightBefore = pixelsOf(right);

    stroke(left, brush.get(), 1, false);
    stroke(right, brush.get(), 2, false);
    std::vector<bool> calls;
    ASSERT_TRUE(history.commit([&](bool redo) { calls.push_back(redo); }));
    const Pixels leftAfter = pixelsOf(left), rightAfter = pixelsOf(right);
    EXPECT_EQ(history.undoCount(), 1u);

    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(pixelsOf(left) == leftBefore && pixelsOf(right) == rightBefore);
    ASSERT_TRUE(history.redo());
    EXPECT_TRUE(pixelsOf(left) == leftAfter && pixelsOf(right) == rightAfter);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));

    // A change of state alone (a region filled) is a level too; nothing at all is not, and neither
    // is state that only goes with a drawing when nothing was drawn.
    EXPECT_TRUE(history.commit([](bool) {}));
    EXPECT_FALSE(history.commit());
    EXPECT_FALSE(history.commitDrawing([](bool) {}));
    EXPECT_EQ(history.undoCount(), 2u);
}

TEST(CanvasHistory, LevelsBeyondTheLimitsGoOldestFirst) {
    RenderTarget canvas(128, 96, false);
    engine::RefPtr<engine::Texture2D> brush = qztest::softBrush(16);
    CanvasHistory history(CanvasHistory::Limits{3, std::size_t{1} << 20});
    history.track({&canvas});
    std::vector<Pixels> states;
    for (int i = 1; i <= 5; ++i) {
        stroke(canvas, brush.get(), i, false);
        history.commit();
        states.push_back(pixelsOf(canvas));
    }
    EXPECT_EQ(history.undoCount(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.undo());
    EXPECT_FALSE(history.undo());
    EXPECT_TRUE(pixelsOf(canvas) == states[1]);  // after the second stroke: the oldest kept start

    // A byte budget: what is kept always fits in it.
    const std::size_t budget = 128 * 96 * 4 + 20000;
    CanvasHistory tight(CanvasHistory::Limits{64, budget});
    tight.track({&canvas});
    for (int i = 1; i <= 20; ++i) {
        stroke(canvas, brush.get(), i, false);
        tight.commit();
        EXPECT_LE(tight.memoryBytes(), budget);
    }
    EXPECT_GE(tight.undoCount(), 1u);
    EXPECT_LT(tight.undoCount(), 20u);
}

// Fifty strokes, each zigzagging from edge to edge over the whole of the largest canvas (the free
// drawing page), must all stay undoable within 24 MB, the canvas copy included.
TEST(CanvasHistory, FiftyFullScreenScribblesFitIn24MegabytesAndAllUndo) {
    RenderTarget canvas(1334, 750, false);
    engine::RefPtr<engine::Texture2D> brush = qztest::softBrush(20);  // the free-drawing nib's size
    CanvasHistory history;
    history.track({&canvas});
    const Pixels blank = pixelsOf(canvas);
    const engine::Color4B colours[4] = {{230, 40, 40, 255}, {40, 90, 220, 255}, {250, 200, 30, 255}, {30, 170, 80, 255}};
    for (int i = 0; i < 50; ++i) {
        qztest::scribble(canvas, brush.get(), qztest::zigzag(1334, 750, 8, i * 37.0f), colours[i % 4]);
        ASSERT_TRUE(history.commit());
    }
    EXPECT_EQ(history.undoCount(), 50u);
    EXPECT_LT(history.memoryBytes(), std::size_t{24} << 20);
    std::printf("fifty full-screen scribbles: %.1f MB\n", history.memoryBytes() / 1048576.0);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(history.undo());
    EXPECT_TRUE(pixelsOf(canvas) == blank);
}

TEST(TileCodec, ChangesSwapBackAndForthExactlyAndDamagedWordsAreRefused) {
    const int stride = 50, rows = 40;
    std::mt19937 random(3);
    Pixels before(stride * rows), after(stride * rows);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Runs of 1 to 5, noise, and stretches left alone: every kind of word the coder writes.
        before[i] = (i / 7) % 3 == 0 ? random() : static_cast<std::uint32_t>(i / (1 + i % 5));
        after[i] = (i / 11) % 2 == 0 ? before[i] : ~before[i];
    }
    const engine::PixelRect rects[] = {{0, 0, 50, 40}, {3, 5, 35, 37}, {49, 39, 50, 40}, {10, 2, 17, 32}};
    for (const engine::PixelRect& rect : rects) {
        std::vector<std::uint32_t> words, reverse, again;
        engine::encodePixelChanges(before.data(), after.data(), stride, rect, words);
        Pixels canvas = after;
        ASSERT_TRUE(engine::swapPixelChanges(words.data(), words.size(), canvas.data(), stride, rect, reverse));
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < stride; ++x) {
                const bool inside = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
                ASSERT_EQ(canvas[y * stride + x], (inside ? before : after)[y * stride + x]) << x << "," << y;
            }
        }
        ASSERT_TRUE(engine::swapPixelChanges(reverse.data(), reverse.size(), canvas.data(), stride, rect, again));
        EXPECT_TRUE(canvas == after);
        EXPECT_EQ(again, words);
        EXPECT_FALSE(engine::swapPixelChanges(words.data(), words.size() - 1, canvas.data(), stride, rect, again));
    }
    // Unchanged paper costs one word, and a flat change two more, however large the rectangle.
    Pixels flat(stride * rows, 0), painted(stride * rows, 0);
    std::fill(painted.begin() + 200, painted.begin() + 400, 0xff0000ffu);
    std::vector<std::uint32_t> words;
    engine::encodePixelChanges(flat.data(), flat.data(), stride, {0, 0, 50, 40}, words);
    EXPECT_EQ(words.size(), 1u);
    words.clear();
    engine::encodePixelChanges(flat.data(), painted.data(), stride, {0, 0, 50, 40}, words);
    EXPECT_EQ(words.size(), 4u);  // skip, run of paper, skip
}

}  // namespace
