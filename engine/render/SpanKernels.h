// One set of span kernels per instruction-set path (portable C++, SSE2, AVX2, NEON). Every set
// computes the same pixels; PixelSpans' entry points call the set of the active path
// (engine/render/SimdPath.h). Internal to engine/render.
#pragma once

#include <cstdint>

#include "engine/render/PixelSpans.h"
#include "engine/render/SimdPath.h"

// AVX2 kernels are compiled, beside the baseline ones, wherever the compiler can target it per function.
#if defined(__x86_64__) && defined(__GNUC__)
#define QZ_HAS_AVX2_KERNELS 1
#endif
// SSE2 kernels: on x86-64, and in the browser build through emscripten's SSE2 headers, which turn
// the intrinsics into wasm SIMD128 (engine/web.cmake compiles them with -msse2).
#if defined(__x86_64__) || (defined(__EMSCRIPTEN__) && defined(__wasm_simd128__))
#define QZ_HAS_SSE2_KERNELS 1
#endif

namespace engine::detail {

// The three everyday blends, the ones with dedicated kernels.
enum class FusedBlend { Over, Alpha, Erase };

struct SpanKernels {
    using Blend = void (*)(const std::uint32_t* src, std::uint32_t* dst, int count);
    using BlendMasked = void (*)(const std::uint32_t* src, std::uint32_t* dst, int count,
                                 const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref);
    // Indexed by FusedBlend.
    Blend blend[3];
    BlendMasked blendMasked[3];
    void (*modulate)(std::uint32_t* pixels, int count, Color4B factors);
    void (*writeStencil)(const std::uint32_t* src, std::uint8_t* stencil, int count, std::uint8_t bit,
                         std::int16_t threshold);
    void (*writeStencilBilinear)(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,
                                 std::uint8_t alpha, std::uint8_t* stencil, int count, std::uint8_t bit,
                                 std::int16_t threshold, const ColumnSample* columns);
    // Textures are at least 2 × 2 texels.
    FusedSpan (*fused)(FusedBlend blend, bool modulated, bool masked, FusedWalk walk);
    // Indexed by FusedBlend; null on paths without them.
    SolidSpan blendSolid[3] = {};
};

// Each path's set; the path must be one this build has (availableSimdPaths()).
const SpanKernels& portableSpanKernels();
#if defined(QZ_HAS_SSE2_KERNELS)
const SpanKernels& sse2SpanKernels();
#endif
#if defined(QZ_HAS_AVX2_KERNELS)
const SpanKernels& avx2SpanKernels();
#endif
#if defined(__aarch64__)
const SpanKernels& neonSpanKernels();
#endif

const SpanKernels& spanKernelsFor(SimdPath path);
// The active path's set.
const SpanKernels& activeSpanKernels();

}  // namespace engine::detail
