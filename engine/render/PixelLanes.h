// Pixel arithmetic shared by every kernel path: 8-bit channels packed in 32-bit words (R in the
// low byte), products divided by 255 with exact rounding, bilinear mixing with 7-bit weights and
// the three everyday blend operators. Everything is inlined into the kernels that use it, so each
// path's kernels are compiled for that path's instruction set. Internal to engine/render.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/SpanKernels.h"

#define QZ_INLINE inline __attribute__((always_inline))

namespace engine::detail {

// round(x / 255) for 0 <= x <= 65025.
QZ_INLINE std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every channel c of the pixel becomes round(c · f / 255), f <= 255.
QZ_INLINE std::uint32_t mulLanes(std::uint32_t pixel, std::uint32_t f) {
    std::uint32_t rb = (pixel & 0xff00ffu) * f + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((pixel >> 8) & 0xff00ffu) * f + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Channel-wise x + y, saturating at 255.
QZ_INLINE std::uint32_t addSaturated(std::uint32_t x, std::uint32_t y) {
    std::uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
    rb = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xff00ffu;
    std::uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
    ag = (ag | (0x1000100u - ((ag >> 8) & 0x10001u))) & 0xff00ffu;
    return rb | (ag << 8);
}

// round((s · a + d · (255 − a)) / 255) per channel, in one rounding.
QZ_INLINE std::uint32_t lerpLanes(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (s & 0xff00ffu) * a + (d & 0xff00ffu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((s >> 8) & 0xff00ffu) * a + ((d >> 8) & 0xff00ffu) * ia + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

QZ_INLINE std::uint32_t modulatePixel(std::uint32_t p, Color4B f) {
    return div255((p & 0xffu) * f.r) | div255(((p >> 8) & 0xffu) * f.g) << 8 |
           div255(((p >> 16) & 0xffu) * f.b) << 16 | div255((p >> 24) * f.a) << 24;
}

// R and B (or G and A) of a texel in two 32-bit lanes of a 64-bit word.
QZ_INLINE std::uint64_t spreadRB(std::uint32_t p) {
    return (p & 0xffu) | (static_cast<std::uint64_t>(p & 0xff0000u) << 16);
}
QZ_INLINE std::uint64_t spreadGA(std::uint32_t p) {
    return ((p >> 8) & 0xffu) | (static_cast<std::uint64_t>(p & 0xff000000u) << 8);
}

// Bilinear mix with 7-bit weights (0 … 128) and one rounding; weight 0 returns p00 exactly.
QZ_INLINE std::uint32_t bilerp(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                               std::uint32_t wx, std::uint32_t wy) {
    // Each weight is computed in 32 bits before widening: a wrapped 32-bit difference widened to
    // 64 bits would carry into the upper lane.
    const std::uint64_t w11 = wx * wy;
    const std::uint64_t w10 = wx * (128 - wy);
    const std::uint64_t w01 = (128 - wx) * wy;
    const std::uint64_t w00 = (128 - wx) * (128 - wy);
    constexpr std::uint64_t kHalf = 0x0000200000002000ull;
    const std::uint64_t rb =
        spreadRB(p00) * w00 + spreadRB(p10) * w10 + spreadRB(p01) * w01 + spreadRB(p11) * w11 + kHalf;
    const std::uint64_t ga =
        spreadGA(p00) * w00 + spreadGA(p10) * w10 + spreadGA(p01) * w01 + spreadGA(p11) * w11 + kHalf;
    return static_cast<std::uint32_t>(((rb >> 14) & 0xffu) | (((ga >> 14) & 0xffu) << 8) |
                                      (((rb >> 46) & 0xffu) << 16) | (((ga >> 46) & 0xffu) << 24));
}

QZ_INLINE int clampIndex(std::int64_t i, int size) {
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(i, 0), size - 1));
}

QZ_INLINE std::uint32_t weightOf(Fixed v) {
    return static_cast<std::uint32_t>((v >> (kFixedShift - kWeightBits)) & ((1 << kWeightBits) - 1));
}

// The four texels around (s, t) and the weights between them.
struct Footprint {
    std::uint32_t p00, p10, p01, p11, wx, wy;
};

QZ_INLINE Footprint footprintAt(const TexelSource& texture, Fixed s, Fixed t) {
    const std::int64_t ix = s >> kFixedShift;
    const std::int64_t iy = t >> kFixedShift;
    const std::uint32_t* row0 =
        texture.texels + static_cast<std::size_t>(clampIndex(iy, texture.height)) * texture.width;
    const std::uint32_t* row1 =
        texture.texels + static_cast<std::size_t>(clampIndex(iy + 1, texture.height)) * texture.width;
    const int x0 = clampIndex(ix, texture.width);
    const int x1 = clampIndex(ix + 1, texture.width);
    return {row0[x0], row0[x1], row1[x0], row1[x1], weightOf(s), weightOf(t)};
}

// The blend operators ----------------------------------------------------------------------

struct Over {  // (one, one minus source alpha)
    QZ_INLINE std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return addSaturated(s, mulLanes(d, 255 - (s >> 24)));
    }
};
struct Alpha {  // (source alpha, one minus source alpha)
    QZ_INLINE std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return lerpLanes(s, d, s >> 24);
    }
};
struct Erase {  // (zero, one minus source alpha)
    QZ_INLINE std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return mulLanes(d, 255 - (s >> 24));
    }
};

template <typename Op>
QZ_INLINE void blendLoop(const std::uint32_t* src, std::uint32_t* dst, int count) {
    Op op;
    for (int i = 0; i < count; ++i) dst[i] = op(src[i], dst[i]);
}

template <typename Op>
QZ_INLINE void blendLoopMasked(const std::uint32_t* src, std::uint32_t* dst, int count,
                               const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
    Op op;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t d = dst[i];
        const std::uint32_t r = op(src[i], d);
        dst[i] = (stencil[i] & mask) == ref ? r : d;
    }
}

// Clamping to the edge, expressed on the left texel of a pair: before the first texel the pair
// (0, 1) with all weight on 0, past the last the pair (n − 2, n − 1) with all weight on n − 1.
// The same texels and weights as clamping both indices, so results match the scalar path.
QZ_INLINE void pairIndex(Fixed v, int lastPair, int& index, int& weight) {
    const std::int64_t i = v >> kFixedShift;
    weight = static_cast<int>(weightOf(v));
    index = static_cast<int>(i);
    if (i < 0) index = 0, weight = 0;
    if (i > lastPair) index = lastPair, weight = 128;
}

// The horizontal weights as madd wants them: the right texel's in the high half.
QZ_INLINE int packWeights(int wx) { return (wx << 16) | (128 - wx); }


}  // namespace engine::detail
