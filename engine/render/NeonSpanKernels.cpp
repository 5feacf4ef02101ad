// The arm64 kernel path: the fused bilinear kernel in NEON, two pixels per step in 16-bit lanes,
// and magnified axis-aligned spans four pixels per step; the same products with the same single
// rounding as the portable path (and as the x86 paths). The lane-wise loops are the portable ones,
// which the compiler vectorises with NEON.
#if defined(__aarch64__)

#include <arm_neon.h>

#include <cstring>

#include "engine/render/FusedPick.h"
#include "engine/render/LaneKernels.h"

namespace engine::detail {
namespace {

// round(x / 255) per 16-bit lane, for lanes up to 65025: ((x + 128) + ((x + 128) >> 8)) >> 8.
QZ_INLINE uint16x8_t div255x16(uint16x8_t x) {
    const uint16x8_t biased = vaddq_u16(x, vdupq_n_u16(128));
    return vshrq_n_u16(vsraq_n_u16(biased, biased, 8), 8);
}

// Texel pair (i, i + 1) of a row, each channel a 16-bit lane.
QZ_INLINE uint16x8_t loadPair(const std::uint32_t* row, int i) {
    return vmovl_u8(vld1_u8(reinterpret_cast<const std::uint8_t*>(row + i)));
}

// One sampled pixel, channels as 16-bit lanes: the rows mixed vertically, then the pair
// horizontally in 32 bits, rounded once.
QZ_INLINE uint16x4_t samplePair(uint16x8_t top, uint16x8_t bottom, uint16x8_t weightTop, uint16x8_t weightBottom,
                                std::uint32_t packedWeights) {
    const uint16x8_t vertical = vmlaq_u16(vmulq_u16(top, weightTop), bottom, weightBottom);
    const uint32x4_t sum = vmlal_n_u16(vmull_n_u16(vget_low_u16(vertical), static_cast<std::uint16_t>(packedWeights)),
                                       vget_high_u16(vertical), static_cast<std::uint16_t>(packedWeights >> 16));
    return vrshrn_n_u32(sum, 14);  // (sum + 2^13) >> 14
}

// The colour's channels for two pixels' 16-bit lanes.
QZ_INLINE uint16x8_t colourFactors(Color4B color) {
    const std::uint16_t f[8] = {color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a};
    return vld1q_u16(f);
}

// Two sampled pixels (16-bit lanes) coloured and blended onto two target pixels, back to bytes.
template <FusedBlend B, bool Modulate>
QZ_INLINE uint8x8_t colourAndBlend(uint16x8_t src, uint16x8_t d, uint16x8_t factors) {
    if (Modulate) src = div255x16(vmulq_u16(src, factors));
    const uint16x8_t alpha = vcombine_u16(vdup_lane_u16(vget_low_u16(src), 3), vdup_lane_u16(vget_high_u16(src), 3));
    const uint16x8_t inverse = vsubq_u16(vdupq_n_u16(255), alpha);
    uint16x8_t out;
    if (B == FusedBlend::Over) {
        out = vqaddq_u16(src, div255x16(vmulq_u16(d, inverse)));
    } else if (B == FusedBlend::Alpha) {
        out = div255x16(vmlaq_u16(vmulq_u16(src, alpha), d, inverse));
    } else {
        out = div255x16(vmulq_u16(d, inverse));
    }
    return vqmovn_u16(out);
}

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
void fusedLoop(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
               std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref,
               const ColumnSample* columns) {
    constexpr bool FixedRow = Walk != FusedWalk::Free;
    constexpr bool Columns = Walk == FusedWalk::Columns || Walk == FusedWalk::MagnifiedColumns;
    const int lastX = texture.width - 2, lastY = texture.height - 2;
    const int width = texture.width;

    int rowIndex = 0, wy = 0;
    if (FixedRow) pairIndex(t, lastY, rowIndex, wy);
    const std::uint32_t* fixedRow0 = texture.texels + static_cast<std::size_t>(rowIndex) * width;
    const uint16x8_t fixedWeightTop = vdupq_n_u16(static_cast<std::uint16_t>(128 - wy));
    const uint16x8_t fixedWeightBottom = vdupq_n_u16(static_cast<std::uint16_t>(wy));

    auto sample = [&](Fixed ss, Fixed tt, int i) {
        if (Columns) {
            const ColumnSample& c = columns[i];
            return samplePair(loadPair(fixedRow0, c.index), loadPair(fixedRow0 + width, c.index), fixedWeightTop,
                              fixedWeightBottom, static_cast<std::uint32_t>(c.weights));
        }
        int x, wx;
        pairIndex(ss, lastX, x, wx);
        if (FixedRow) {
            return samplePair(loadPair(fixedRow0, x), loadPair(fixedRow0 + width, x), fixedWeightTop,
                              fixedWeightBottom, static_cast<std::uint32_t>(packWeights(wx)));
        }
        int y, wyy;
        pairIndex(tt, lastY, y, wyy);
        const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(y) * width;
        return samplePair(loadPair(row0, x), loadPair(row0 + width, x),
                          vdupq_n_u16(static_cast<std::uint16_t>(128 - wyy)),
                          vdupq_n_u16(static_cast<std::uint16_t>(wyy)), static_cast<std::uint32_t>(packWeights(wx)));
    };

    const uint16x8_t factors = colourFactors(color);
    // Colour and blend for two sampled pixels against two target pixels (all 16-bit lanes).
    auto blendPair = [&](uint16x4_t a, uint16x4_t b, uint16x8_t d) {
        return colourAndBlend<B, Modulate>(vcombine_u16(a, b), d, factors);
    };

    int i = 0;
    for (; i + 1 < count; i += 2, s += 2 * ds, t += 2 * dt) {
        bool pass0 = true, pass1 = true;
        if (Masked) {
            pass0 = (stencil[i] & mask) == ref;
            pass1 = (stencil[i + 1] & mask) == ref;
            if (!pass0 && !pass1) continue;
        }
        auto* target = reinterpret_cast<std::uint8_t*>(dst + i);
        const uint8x8_t packed = blendPair(sample(s, t, i), sample(s + ds, t + dt, i + 1), vmovl_u8(vld1_u8(target)));
        if (!Masked || (pass0 && pass1)) {
            vst1_u8(target, packed);
        } else {
            if (pass0) dst[i] = vget_lane_u32(vreinterpret_u32_u8(packed), 0);
            if (pass1) dst[i + 1] = vget_lane_u32(vreinterpret_u32_u8(packed), 1);
        }
    }
    if (i < count && (!Masked || (stencil[i] & mask) == ref)) {
        const uint16x4_t a = sample(s, t, i);
        const uint8x8_t packed = blendPair(a, a, vmovl_u8(vcreate_u8(dst[i])));
        dst[i] = vget_lane_u32(vreinterpret_u32_u8(packed), 0);
    }
}

// Magnified axis-aligned spans (a column table, one texture row pair, at most one texel per
// pixel): each texel pair's vertical mix is computed once per span, then four pixels per step
// take their horizontal mix from it, are coloured and blended, and are stored at once.
constexpr int kMaxPairs = 2048 + 2;

// One pixel from a pair's vertical mix (the left texel's channels in the low half, the right
// one's in the high half) and its column weights, as samplePair mixes and rounds it.
QZ_INLINE uint16x4_t mixAcross(uint16x8_t vertical, std::uint32_t packedWeights) {
    const uint32x4_t sum = vmlal_n_u16(vmull_n_u16(vget_low_u16(vertical), static_cast<std::uint16_t>(packedWeights)),
                                       vget_high_u16(vertical), static_cast<std::uint16_t>(packedWeights >> 16));
    return vrshrn_n_u32(sum, 14);
}

template <FusedBlend B, bool Modulate, bool Masked>
void magnifyLoop(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color, std::uint32_t* dst,
                 int count, const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref,
                 const ColumnSample* columns) {
    const int first = count > 0 ? std::min(columns[0].index, columns[count - 1].index) : 0;
    const int last = count > 0 ? std::max(columns[0].index, columns[count - 1].index) : 0;
    // Very short spans, and tables that step more than a texel per pixel, take the two-pixel loop.
    if (count < 8 || last - first + 1 > std::min(count + 1, kMaxPairs)) {
        fusedLoop<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst, count, stencil, mask,
                                                           ref, columns);
        return;
    }
    int rowIndex, wy;
    pairIndex(t, texture.height - 2, rowIndex, wy);
    const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(rowIndex) * texture.width;
    const std::uint32_t* row1 = row0 + texture.width;
    const uint16x8_t weightTop = vdupq_n_u16(static_cast<std::uint16_t>(128 - wy));
    const uint16x8_t weightBottom = vdupq_n_u16(static_cast<std::uint16_t>(wy));
    uint16x8_t pairs[kMaxPairs];
    for (int i = first; i <= last; ++i) {
        pairs[i - first] = vmlaq_u16(vmulq_u16(loadPair(row0, i), weightTop), loadPair(row1, i), weightBottom);
    }

    const uint16x8_t factors = colourFactors(color);
    auto sample = [&](int i) {
        return mixAcross(pairs[columns[i].index - first], static_cast<std::uint32_t>(columns[i].weights));
    };
    // Byte k of the four stencil results to bytes 4k … 4k + 3: a pixel's pass mask.
    static const std::uint8_t kSpread[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    const uint8x16_t spread = vld1q_u8(kSpread);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8x16_t pass = vdupq_n_u8(0xff);
        if (Masked) {
            std::uint32_t bytes;
            std::memcpy(&bytes, stencil + i, 4);
            const uint8x8_t hit = vceq_u8(vand_u8(vcreate_u8(bytes), vdup_n_u8(mask)), vdup_n_u8(ref));
            pass = vqtbl1q_u8(vcombine_u8(hit, hit), spread);
            if (vmaxvq_u8(pass) == 0) continue;
        }
        auto* target = reinterpret_cast<std::uint8_t*>(dst + i);
        const uint8x16_t old = vld1q_u8(target);
        const uint8x8_t low = colourAndBlend<B, Modulate>(vcombine_u16(sample(i), sample(i + 1)),
                                                          vmovl_u8(vget_low_u8(old)), factors);
        const uint8x8_t high = colourAndBlend<B, Modulate>(vcombine_u16(sample(i + 2), sample(i + 3)),
                                                           vmovl_high_u8(old), factors);
        const uint8x16_t result = vcombine_u8(low, high);
        vst1q_u8(target, Masked ? vbslq_u8(pass, result, old) : result);
    }
    if (i < count) {
        fusedLoop<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst + i, count - i,
                                                           Masked ? stencil + i : nullptr, mask, ref, columns + i);
    }
}

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct NeonFused {
    static constexpr FusedSpan run =
        W == FusedWalk::MagnifiedColumns ? magnifyLoop<B, Modulate, Masked> : fusedLoop<B, Modulate, Masked, W>;
};

}  // namespace

const SpanKernels& neonSpanKernels() {
    static const SpanKernels kernels = [] {
        SpanKernels k = portableSpanKernels();
        k.fused = FusedPick<NeonFused>::pick;
        return k;
    }();
    return kernels;
}

}  // namespace engine::detail

#endif
