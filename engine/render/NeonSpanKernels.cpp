// The arm64 kernel path: the fused bilinear kernel in NEON, two pixels per step in 16-bit lanes,
// the same products with the same single rounding as the portable path (and as the x86 paths).
// The lane-wise loops are the portable ones, which the compiler vectorises with NEON. Magnified
// spans run the column loop: there is no NEON variant of the x86 four-pixel kernel yet.
#if defined(__aarch64__)

#include <arm_neon.h>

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

    const std::uint16_t f[8] = {color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a};
    const uint16x8_t factors = vld1q_u16(f);
    // Colour and blend for two sampled pixels against two target pixels (all 16-bit lanes).
    auto blendPair = [&](uint16x4_t a, uint16x4_t b, uint16x8_t d) {
        uint16x8_t src = vcombine_u16(a, b);
        if (Modulate) src = div255x16(vmulq_u16(src, factors));
        const uint16x8_t alpha =
            vcombine_u16(vdup_lane_u16(vget_low_u16(src), 3), vdup_lane_u16(vget_high_u16(src), 3));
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

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct NeonFused {
    static constexpr FusedSpan run = fusedLoop<B, Modulate, Masked, W>;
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
