// The kernels written lane-wise in plain C++ for the compiler to vectorise: the blend, colour and
// stencil loops. Each path compiles them for its own instruction set with
// QZ_DEFINE_LANE_KERNELS(attributes), which defines the path's entry points in the current
// namespace; the bodies here are inlined into them. Internal to engine/render.
#pragma once

#include "engine/render/PixelLanes.h"

namespace engine::detail {

QZ_INLINE void modulateLoop(std::uint32_t* pixels, int count, Color4B f) {
    for (int i = 0; i < count; ++i) pixels[i] = modulatePixel(pixels[i], f);
}

QZ_INLINE void writeStencilLoop(const std::uint32_t* src, std::uint8_t* stencil, int count, std::uint8_t bit,
                                std::int16_t threshold) {
    const int limit = threshold;
    for (int i = 0; i < count; ++i) {
        const int alpha = static_cast<int>(src[i] >> 24);
        stencil[i] = static_cast<std::uint8_t>(stencil[i] | (alpha > limit ? bit : 0));
    }
}

// The clamped footprint as a pair of texels per row (see pairIndex), then bilerp's alpha lane: the
// same weights and the same single rounding.
QZ_INLINE std::uint32_t sampledAlpha(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t wx,
                                     std::uint32_t wy) {
    const std::uint32_t w11 = wx * wy, w10 = (wx << 7) - w11, w01 = (wy << 7) - w11;
    const std::uint32_t w00 = 16384u - (wx << 7) - (wy << 7) + w11;
    return ((row0[0] >> 24) * w00 + (row0[1] >> 24) * w10 + (row1[0] >> 24) * w01 + (row1[1] >> 24) * w11 +
            0x2000u) >>
           14;
}

constexpr int kMaxStencilPairs = 2048 + 2;

// With a column table (axis-aligned stencils, magnified or shrunk to no less than half) the
// vertical mix of each texel pair the span touches is found once, so each pixel only mixes a pair
// horizontally: the same sum as sampledAlpha, grouped differently, in a loop simple enough to
// vectorise. False, having done nothing, when the span covers too many pairs for that to pay.
QZ_INLINE bool writeStencilColumnsBody(const TexelSource& texture, Fixed t, const ColumnSample* columns,
                                       std::uint8_t alpha, std::uint8_t* stencil, int count, std::uint8_t bit,
                                       std::int16_t threshold) {
    const int first = std::min(columns[0].index, columns[count - 1].index);
    const int last = std::max(columns[0].index, columns[count - 1].index);
    if (last - first + 1 > std::min(2 * count, kMaxStencilPairs)) return false;
    int y, wy;
    pairIndex(t, texture.height - 2, y, wy);
    const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(y) * texture.width;
    const std::uint32_t* row1 = row0 + texture.width;
    const auto weightTop = static_cast<std::uint32_t>(128 - wy), weightBottom = static_cast<std::uint32_t>(wy);
    // Per pair: the left texel's vertical mix in the low half, the right one's in the high half.
    std::uint32_t pairs[kMaxStencilPairs];
    std::uint32_t left = (row0[first] >> 24) * weightTop + (row1[first] >> 24) * weightBottom;
    for (int i = first; i <= last; ++i) {
        const std::uint32_t right = (row0[i + 1] >> 24) * weightTop + (row1[i + 1] >> 24) * weightBottom;
        pairs[i - first] = left | right << 16;
        left = right;
    }
    const int limit = threshold;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t pair = pairs[columns[i].index - first];
        const auto weights = static_cast<std::uint32_t>(columns[i].weights);
        const std::uint32_t sampled =
            ((pair & 0xffffu) * (weights & 0xffffu) + (pair >> 16) * (weights >> 16) + 0x2000u) >> 14;
        const int a = static_cast<int>(div255(sampled * alpha));
        stencil[i] = static_cast<std::uint8_t>(stencil[i] | (a > limit ? bit : 0));
    }
    return true;
}

QZ_INLINE void writeStencilBilinearBody(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,
                                        std::uint8_t alpha, std::uint8_t* stencil, int count, std::uint8_t bit,
                                        std::int16_t threshold) {
    const int limit = threshold;
    const int lastX = texture.width - 2, lastY = texture.height - 2;
    auto mark = [&](int i, std::uint32_t sampled) {
        const int a = static_cast<int>(div255(sampled * alpha));
        stencil[i] = static_cast<std::uint8_t>(stencil[i] | (a > limit ? bit : 0));
    };
    int x, wx, y, wy;
    // With t constant along the span (axis-aligned draws) the rows and the vertical weight are found once.
    if (dt == 0) {
        pairIndex(t, lastY, y, wy);
        const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(y) * texture.width;
        const std::uint32_t* row1 = row0 + texture.width;
        for (int i = 0; i < count; ++i, s += ds) {
            pairIndex(s, lastX, x, wx);
            mark(i, sampledAlpha(row0 + x, row1 + x, static_cast<std::uint32_t>(wx),
                                 static_cast<std::uint32_t>(wy)));
        }
        return;
    }
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        pairIndex(s, lastX, x, wx);
        pairIndex(t, lastY, y, wy);
        const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(y) * texture.width + x;
        mark(i, sampledAlpha(row0, row0 + texture.width, static_cast<std::uint32_t>(wx),
                             static_cast<std::uint32_t>(wy)));
    }
}

}  // namespace engine::detail

// Defines, in the current namespace, laneBlend<Op>, laneBlendMasked<Op>, laneModulate,
// laneWriteStencil and laneWriteStencilBilinear compiled with ATTRIBUTES (empty for the
// baseline), and laneKernels(fused), the path's kernel set with the given fused-kernel picker.
#define QZ_DEFINE_LANE_KERNELS(ATTRIBUTES)                                                                        \
    template <typename Op>                                                                                       \
    ATTRIBUTES void laneBlend(const std::uint32_t* s, std::uint32_t* d, int n) {                                 \
        blendLoop<Op>(s, d, n);                                                                                  \
    }                                                                                                            \
    template <typename Op>                                                                                       \
    ATTRIBUTES void laneBlendMasked(const std::uint32_t* s, std::uint32_t* d, int n, const std::uint8_t* st,    \
                                    std::uint8_t m, std::uint8_t r) {                                            \
        blendLoopMasked<Op>(s, d, n, st, m, r);                                                                  \
    }                                                                                                            \
    ATTRIBUTES void laneModulate(std::uint32_t* p, int n, Color4B f) { modulateLoop(p, n, f); }                 \
    ATTRIBUTES void laneWriteStencil(const std::uint32_t* s, std::uint8_t* st, int n, std::uint8_t bit,         \
                                     std::int16_t threshold) {                                                   \
        writeStencilLoop(s, st, n, bit, threshold);                                                              \
    }                                                                                                            \
    ATTRIBUTES void laneWriteStencilBilinear(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,  \
                                             std::uint8_t alpha, std::uint8_t* st, int n, std::uint8_t bit,     \
                                             std::int16_t threshold, const ColumnSample* columns) {              \
        if (columns && n > 0 && writeStencilColumnsBody(texture, t, columns, alpha, st, n, bit, threshold)) {   \
            return;                                                                                              \
        }                                                                                                        \
        writeStencilBilinearBody(texture, s, t, ds, dt, alpha, st, n, bit, threshold);                           \
    }                                                                                                            \
    SpanKernels laneKernels(FusedSpan (*fused)(FusedBlend, bool, bool, FusedWalk)) {                            \
        return {{laneBlend<Over>, laneBlend<Alpha>, laneBlend<Erase>},                                           \
                {laneBlendMasked<Over>, laneBlendMasked<Alpha>, laneBlendMasked<Erase>},                         \
                laneModulate,                                                                                    \
                laneWriteStencil,                                                                                \
                laneWriteStencilBilinear,                                                                        \
                fused};                                                                                          \
    }
