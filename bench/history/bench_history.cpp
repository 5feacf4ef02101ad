// Undo and redo of one stroke on the 1334 x 750 free-drawing canvas, with 49 earlier full-screen
// scribbles under it (so the stroke paints over a busy picture, the costly case), and the commit
// that ends a stroke. The goal: an undo or a redo within a quarter of a 60 Hz frame (4 ms).
//
// The stroke is either a full-screen zigzag (8 sweeps from edge to edge, the largest a finger
// draws in one go) or one sweep across the screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/CanvasHistory.h"
#include "engine/render/RenderTarget.h"
#include "tests/support/Scribble.h"

namespace {

constexpr int kWidth = 1334, kHeight = 750;
const engine::Color4B kColours[4] = {{230, 40, 40, 255}, {40, 90, 220, 255}, {250, 200, 30, 255}, {30, 170, 80, 255}};

struct BusyCanvas {
    engine::RenderTarget canvas{kWidth, kHeight, false};
    engine::RefPtr<engine::Texture2D> brush = qztest::softBrush(20);
    engine::CanvasHistory history;

    explicit BusyCanvas(int lastSweeps) {
        history.track({&canvas});
        for (int i = 0; i < 49; ++i) stroke(i, 8);
        stroke(49, lastSweeps);
    }
    void stroke(int i, int sweeps) {
        qztest::scribble(canvas, brush.get(), qztest::zigzag(kWidth, kHeight, sweeps, i * 37.0f), kColours[i % 4]);
        history.commit();
    }
};

// Iterations undo the stroke and redo it in turn: the time per iteration is one operation.
void undoRedo(benchmark::State& state) {
    BusyCanvas busy(static_cast<int>(state.range(0)));
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? busy.history.undo() : busy.history.redo());
        undo = !undo;
    }
}
BENCHMARK(undoRedo)->ArgName("sweeps")->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

// The end of a stroke: finding what changed and packing it. Drawn between timings, committed inside.
void commitStroke(benchmark::State& state) {
    BusyCanvas busy(8);
    int i = 50;
    for (auto _ : state) {
        state.PauseTiming();
        qztest::scribble(busy.canvas, busy.brush.get(), qztest::zigzag(kWidth, kHeight, 8, i * 37.0f), kColours[i % 4]);
        ++i;
        state.ResumeTiming();
        busy.history.commit();
    }
}
BENCHMARK(commitStroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
