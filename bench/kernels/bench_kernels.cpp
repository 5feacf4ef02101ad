// The span kernels one by one, on every kernel path this machine has: the fused bilinear kernel
// for each way it walks the texture (a brush stamp's short spans, a sprite's, a zoomed picture's),
// tinted, over a premultiplied target; and the lane loops (blend, colour, stencil) on long spans.
// Names: KERNEL/PATH/SPAN_LENGTH. Times are per span.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SimdPath.h"
#include "engine/render/SpanKernels.h"

namespace {

using namespace engine::detail;
using engine::Color4B;
using engine::SimdPath;

// The value 1.0 in fixed point; the texture positions and steps below are multiples or fractions
// of it.
constexpr Fixed kOne = Fixed{1} << kFixedShift;

// Makes random pixels with alpha in the top byte and no colour channel above its alpha, as
// premultiplied blending requires: alpha 128 gives channels of 0 to 128, alpha 0 gives a wholly
// zero pixel. The callers' fixed seeds give each kernel path the same input.
std::vector<std::uint32_t> premultipliedPixels(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(count);
    for (std::uint32_t& p : pixels) {
        const std::uint32_t a = random() % 256;
        p = (a ? random() % (a + 1) : 0) | (a ? random() % (a + 1) : 0) << 8 | (a ? random() % (a + 1) : 0) << 16 |
            a << 24;
    }
    return pixels;
}

// One way of walking the texture with steps that suit it. A walk along a single row, with or
// without a column table, needs a rowStep of 0; the free walk alone moves down as it goes.
struct FusedCase {
    const char* name;
    FusedWalk walk;
    double texelsPerPixel;  // along the span
    double rowStep;         // texels down per pixel (rotated draws)
};

// A 64 × 64 texture, the size of a brush nib or a sprite frame.
void fused(benchmark::State& state, SimdPath path, FusedCase c) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::uint32_t> texels = premultipliedPixels(64 * 64, 1);
    std::vector<std::uint32_t> target = premultipliedPixels(count, 2);
    const TexelSource texture{texels.data(), 64, 64};
    // Both steps are cut to fixed point. In the rotated case 15 pixels advance about 7.35 texels
    // across and 3.15 down.
    const Fixed ds = static_cast<Fixed>(c.texelsPerPixel * kOne), dt = static_cast<Fixed>(c.rowStep * kOne);
    // Starting between texels, a third across and at row 20.2, gives the bilinear weights
    // something to mix on both axes.
    const Fixed s = kOne / 3, t = 20 * kOne + kOne / 5;
    std::vector<ColumnSample> columns(count);
    // Built before the timed loop, so the cost of the table is not part of the span times. It
    // depends on s, ds and the width alone, so one table serves every iteration.
    buildColumns(s, ds, texture.width, columns.data(), count);
    const FusedSpan kernel = spanKernelsFor(path).fused(FusedBlend::Over, true, false, c.walk);
    const bool withColumns = c.walk == FusedWalk::Columns || c.walk == FusedWalk::MagnifiedColumns;
    for (auto _ : state) {
        // The target is read and written and is not reset, so each iteration blends over the
        // result of the one before.
        kernel(texture, s, t, ds, dt, Color4B{214, 64, 38, 255}, target.data(), count, nullptr, 0, 0,
               withColumns ? columns.data() : nullptr);
        // Makes the compiler treat the pixels as observed, so the writes of an iteration cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Counting pixels as items adds a pixels-per-second rate that can be compared across span
    // lengths.
    state.SetItemsProcessed(state.iterations() * count);
}

void blendOver(benchmark::State& state, SimdPath path) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::uint32_t> src = premultipliedPixels(count, 3);
    std::vector<std::uint32_t> dst = premultipliedPixels(count, 4);
    const SpanKernels& kernels = spanKernelsFor(path);
    for (auto _ : state) {
        // The blend table is indexed by the FusedBlend value, so its order must follow that enum.
        kernels.blend[static_cast<int>(FusedBlend::Over)](src.data(), dst.data(), count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void modulate(benchmark::State& state, SimdPath path) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> pixels = premultipliedPixels(count, 5);
    const SpanKernels& kernels = spanKernelsFor(path);
    for (auto _ : state) {
        // Works in place on the same pixels each time. The factors stay close to 255 so that
        // repeated passes wear the pixels down slowly, and one of them is 254 so that the colour
        // is not plain white.
        kernels.modulate(pixels.data(), count, Color4B{255, 254, 255, 255});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void stencilColumns(benchmark::State& state, SimdPath path) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::uint32_t> texels = premultipliedPixels(2048 * 4, 6);
    std::vector<std::uint8_t> plane(count);
    const TexelSource texture{texels.data(), 2048, 4};
    // Half a texel per pixel takes a 600 pixel span across 300 texels, well inside the 2048 wide
    // texture, at row 1.2 of 4.
    const Fixed ds = kOne / 2, s = kOne / 3, t = kOne + kOne / 5;
    std::vector<ColumnSample> columns(count);
    buildColumns(s, ds, texture.width, columns.data(), count);
    const SpanKernels& kernels = spanKernelsFor(path);
    for (auto _ : state) {
        kernels.writeStencilBilinear(texture, s, t, ds, 0, 255, plane.data(), count, 1, 0, columns.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void registerAll() {
    const FusedCase cases[] = {
        {"fused_rotated", FusedWalk::Free, 0.49, 0.21},     // a turned sprite
        {"fused_row", FusedWalk::FixedRow, 0.7, 0},         // upright, no column table
        {"fused_shrunk", FusedWalk::Columns, 2.04, 0},      // a brush stamp, scale 0.49
        {"fused_zoomed", FusedWalk::MagnifiedColumns, 0.25, 0},  // a picture at zoom 4
    };
    // Only paths this machine can run are registered; each adds eight fused runs (four cases at
    // two lengths) and three lane loops.
    for (SimdPath path : engine::availableSimdPaths()) {
        const std::string suffix = std::string("/") + engine::simdPathName(path);
        for (const FusedCase& c : cases) {
            // The case is copied into the registration, so it outlives the local array. At 15
            // pixels the cost of starting a span weighs heavily; at 600 the loop dominates.
            benchmark::RegisterBenchmark((c.name + suffix).c_str(), fused, path, c)->Arg(15)->Arg(600);
        }
        benchmark::RegisterBenchmark(("blend_over" + suffix).c_str(), blendOver, path)->Arg(600);
        benchmark::RegisterBenchmark(("modulate" + suffix).c_str(), modulate, path)->Arg(600);
        benchmark::RegisterBenchmark(("stencil_columns" + suffix).c_str(), stencilColumns, path)->Arg(600);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the run, which sees only what is registered by then.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
