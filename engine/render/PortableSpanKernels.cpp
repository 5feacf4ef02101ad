// The portable kernel path: plain C++ for any processor, written for the compiler to vectorise.
// The lane-wise loops come from LaneKernels.h. The fused kernel works on batches of pixels: it
// gathers each pixel's four texels and weights (the only per-pixel step), then samples, colours
// and blends every channel of the batch in loops of 16-bit arithmetic the compiler runs several
// channels at a time. The arithmetic is bilerp's, regrouped exactly, with its single rounding, so
// the pixels are the other paths'.
#include <cstring>
#include <type_traits>

#include "engine/render/FusedPick.h"
#include "engine/render/LaneKernels.h"

namespace engine::detail {
namespace {

QZ_DEFINE_LANE_KERNELS()

constexpr int kBatch = 64;
// Spans up to this long (a brush stamp's) take one batch of exactly this many pixels.
constexpr int kShortSpan = 16;

// round(x / 255) for x <= 65025, in 16 bits.
QZ_INLINE std::uint16_t div255u16(std::uint16_t x) {
    const auto biased = static_cast<std::uint16_t>(x + 128);
    return static_cast<std::uint16_t>((biased + (biased >> 8)) >> 8);
}

// Each 16-bit lane of a 64-bit word set to v: one value per channel of a pixel.
QZ_INLINE std::uint64_t perChannel(std::uint32_t v) { return v * 0x0001000100010001ull; }
QZ_INLINE std::uint32_t perChannelByte(std::uint32_t v) { return v | v << 8 | v << 16 | v << 24; }

// The texels and weights of a batch of N pixels, gathered one pixel at a time so that the
// arithmetic can then run over every channel of the batch at once.
template <int N>
struct Gathered {
    std::uint32_t leftTop[N], rightTop[N], leftBottom[N], rightBottom[N];
    std::uint64_t across[N];  // wx << 9, per channel
    std::uint64_t down[N];    // wy, per channel (walks with t changing along the span)
};

// `count` pixels, rounded up to `padded`, whole groups of four for the loops after it: the extra
// pixels repeat the last one and are never stored.
template <FusedWalk Walk, int N>
QZ_INLINE void gather(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, const ColumnSample* columns,
                      int count, int padded, Gathered<N>& g) {
    constexpr bool kWithColumns = Walk == FusedWalk::Columns || Walk == FusedWalk::MagnifiedColumns;
    const int lastX = texture.width - 2, lastY = texture.height - 2;
    int y = 0, wy = 0;
    if (Walk != FusedWalk::Free) pairIndex(t, lastY, y, wy);
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        int x, wx;
        if (kWithColumns) {
            x = columns[i].index;
            wx = static_cast<int>(static_cast<std::uint32_t>(columns[i].weights) >> 16);
        } else {
            pairIndex(s, lastX, x, wx);
        }
        if (Walk == FusedWalk::Free) {
            pairIndex(t, lastY, y, wy);
            g.down[i] = perChannel(static_cast<std::uint32_t>(wy));
        }
        const std::uint32_t* top = texture.texels + static_cast<std::size_t>(y) * texture.width;
        const std::uint32_t* bottom = top + texture.width;
        // All the weight on the right texel: the same sum with both texels the right one and no
        // weight across, which keeps the weight below 128 for the 16-bit arithmetic.
        if constexpr (kWithColumns) {
            // Each row's pair in one load: 10 % off a short column-table span. The walks that find
            // their own indices vectorise this loop, and lost more than that with it.
            std::uint64_t topPair, bottomPair;
            std::memcpy(&topPair, top + x, sizeof topPair);
            std::memcpy(&bottomPair, bottom + x, sizeof bottomPair);
            const auto rightTop = static_cast<std::uint32_t>(topPair >> 32);
            const auto rightBottom = static_cast<std::uint32_t>(bottomPair >> 32);
            g.leftTop[i] = wx == 128 ? rightTop : static_cast<std::uint32_t>(topPair), g.rightTop[i] = rightTop;
            g.leftBottom[i] = wx == 128 ? rightBottom : static_cast<std::uint32_t>(bottomPair);
            g.rightBottom[i] = rightBottom;
        } else {
            const int left = wx == 128 ? x + 1 : x;
            g.leftTop[i] = top[left], g.rightTop[i] = top[x + 1];
            g.leftBottom[i] = bottom[left], g.rightBottom[i] = bottom[x + 1];
        }
        g.across[i] = perChannel(static_cast<std::uint32_t>(wx & 127) << 9);
    }
    for (int i = count; i < padded; ++i) {
        g.leftTop[i] = g.leftTop[count - 1], g.rightTop[i] = g.rightTop[count - 1];
        g.leftBottom[i] = g.leftBottom[count - 1], g.rightBottom[i] = g.rightBottom[count - 1];
        g.across[i] = g.across[count - 1];
        if (Walk == FusedWalk::Free) g.down[i] = g.down[count - 1];  // only the free walk fills it
    }
}

// The loops below run over whole groups of 16 channels (four pixels), so that the compiler needs no
// one-channel-at-a-time tail: `count` is a multiple of 4.

// Bilinear samples of the gathered batch, multiplied by the colour when modulating; every channel
// of every pixel in 16-bit arithmetic. With l and r the column mixes (at most 255 · 128) and w the
// weight across, bilerp's (l · (128 − w) + r · w + 2^13) >> 14 is (l + ⌊(r − l) · w / 128⌋ + 64) >> 7,
// and ⌊(r − l) · w / 128⌋ the high half of (r − l + 2^15) · (w << 9), less w << 8.
// GCC cannot see that gather() filled every entry the loop reads (the first `count` of each array)
// and warns once the loops are vectorised.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <bool Modulate, bool FixedRow, int N>
QZ_INLINE void sampleGathered(const Gathered<N>& g, int count, std::uint16_t weightTop, const std::uint8_t* factors,
                              std::uint8_t* out) {
    const auto* lt = reinterpret_cast<const std::uint8_t*>(g.leftTop);
    const auto* rt = reinterpret_cast<const std::uint8_t*>(g.rightTop);
    const auto* lb = reinterpret_cast<const std::uint8_t*>(g.leftBottom);
    const auto* rb = reinterpret_cast<const std::uint8_t*>(g.rightBottom);
    const auto* across = reinterpret_cast<const std::uint16_t*>(g.across);
    const auto* down = reinterpret_cast<const std::uint16_t*>(g.down);
    for (int group = 0; group < 4 * count; group += 16) {
      for (int j = group; j < group + 16; ++j) {
        std::uint16_t wBottom;
        if constexpr (FixedRow) {
            wBottom = static_cast<std::uint16_t>(128 - weightTop);
        } else {
            wBottom = down[j];
        }
        const std::uint16_t wTop = static_cast<std::uint16_t>(128 - wBottom);
        const auto l = static_cast<std::uint16_t>(lt[j] * wTop + lb[j] * wBottom);
        const auto r = static_cast<std::uint16_t>(rt[j] * wTop + rb[j] * wBottom);
        const auto biased = static_cast<std::uint16_t>(r - l + 32768);
        const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(biased) * across[j]) >> 16);
        auto v = static_cast<std::uint16_t>(static_cast<std::uint16_t>(l + high - (across[j] >> 1) + 64) >> 7);
        if (Modulate) v = div255u16(static_cast<std::uint16_t>(v * factors[j]));
        out[j] = static_cast<std::uint8_t>(v);
      }
    }
}
#pragma GCC diagnostic pop

// dst = blend(src, dst) over every channel of the batch, where `keep` (a byte per channel) is
// 255 − the source pixel's alpha, and `pass` (likewise) is 0xff where the stencil test passed.
template <FusedBlend B, bool Masked>
QZ_INLINE void blendGathered(const std::uint8_t* src, const std::uint8_t* keep, const std::uint8_t* pass,
                             std::uint8_t* dst, int count) {
    for (int group = 0; group < 4 * count; group += 16) {
      for (int j = group; j < group + 16; ++j) {
        const std::uint16_t d = dst[j], k = keep[j];
        std::uint16_t v;
        if (B == FusedBlend::Over) {
            v = static_cast<std::uint16_t>(src[j] + div255u16(static_cast<std::uint16_t>(d * k)));
            v = v > 255 ? 255 : v;
        } else if (B == FusedBlend::Alpha) {
            v = div255u16(static_cast<std::uint16_t>(src[j] * (255 - k) + d * k));
        } else {
            v = div255u16(static_cast<std::uint16_t>(d * k));
        }
        dst[j] = Masked ? static_cast<std::uint8_t>((v & pass[j]) | (d & ~pass[j])) : static_cast<std::uint8_t>(v);
      }
    }
}

template <FusedBlend B>
struct BlendOperator {
    using type = std::conditional_t<B == FusedBlend::Over, Over, std::conditional_t<B == FusedBlend::Alpha, Alpha, Erase>>;
};

// The first `count` sampled pixels of a batch blended onto the target: whole groups of four in
// place, the last pixels one at a time with the blend operator (the same arithmetic), so that the
// padding never reaches the target. Copying the target through a batch-sized buffer instead cost
// a 15-pixel span a tenth of its time (GCC makes the copies memcpy calls or `rep movs`).
template <FusedBlend B, bool Masked>
QZ_INLINE void blendIntoTarget(const std::uint32_t* sampled, const std::uint32_t* keep, const std::uint32_t* pass,
                               std::uint32_t* dst, int count) {
    const int whole = count & ~3;
    if (whole > 0) {
        blendGathered<B, Masked>(reinterpret_cast<const std::uint8_t*>(sampled),
                                 reinterpret_cast<const std::uint8_t*>(keep),
                                 reinterpret_cast<const std::uint8_t*>(pass), reinterpret_cast<std::uint8_t*>(dst),
                                 whole);
    }
    const typename BlendOperator<B>::type op;
    for (int i = whole; i < count; ++i) {
        if (!Masked || pass[i]) dst[i] = op(sampled[i], dst[i]);
    }
}

// A short span as one batch of exactly kShortSpan pixels: the loops that sample and colour it then
// have a constant length, which the compiler unrolls with no loop control or padding arithmetic.
// Long spans' batches paid that set-up on every 15-pixel brush-stamp span.
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
QZ_INLINE void fusedShort(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                          std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
                          std::uint8_t ref, const ColumnSample* columns) {
    std::uint32_t pass[kShortSpan] = {};
    if (Masked) {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const bool passes = (stencil[i] & mask) == ref;
            pass[i] = passes ? 0xffffffffu : 0;
            any |= passes;
        }
        if (!any) return;
    }
    std::uint32_t factors[kShortSpan];
    if (Modulate) {
        std::fill_n(factors, kShortSpan,
                    color.r | color.g << 8 | color.b << 16 | static_cast<std::uint32_t>(color.a) << 24);
    }
    int wy = 0, row = 0;
    if (Walk != FusedWalk::Free) pairIndex(t, texture.height - 2, row, wy);
    Gathered<kShortSpan> g;
    gather<Walk>(texture, s, t, ds, dt, columns, count, kShortSpan, g);
    std::uint32_t sampled[kShortSpan], keep[kShortSpan];
    sampleGathered<Modulate, Walk != FusedWalk::Free>(g, kShortSpan, static_cast<std::uint16_t>(128 - wy),
                                                      reinterpret_cast<const std::uint8_t*>(factors),
                                                      reinterpret_cast<std::uint8_t*>(sampled));
    for (int i = 0; i < kShortSpan; ++i) keep[i] = perChannelByte(255 - (sampled[i] >> 24));
    blendIntoTarget<B, Masked>(sampled, keep, pass, dst, count);
}

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
void fusedBatches(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                  std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref,
                  const ColumnSample* columns) {
    if (count <= kShortSpan) {
        // An empty span has no last pixel to pad the batch with.
        if (count > 0) {
            fusedShort<B, Modulate, Masked, Walk>(texture, s, t, ds, dt, color, dst, count, stencil, mask, ref,
                                                  columns);
        }
        return;
    }
    std::uint32_t factors[kBatch];
    if (Modulate) {
        const std::uint32_t word = color.r | color.g << 8 | color.b << 16 | static_cast<std::uint32_t>(color.a) << 24;
        std::fill_n(factors, std::min((count + 3) & ~3, kBatch), word);
    }
    int wy = 0, row = 0;
    if (Walk != FusedWalk::Free) pairIndex(t, texture.height - 2, row, wy);
    Gathered<kBatch> g;
    std::uint32_t sampled[kBatch], keep[kBatch], pass[kBatch];
    for (int start = 0; start < count; start += kBatch, s += kBatch * ds, t += kBatch * dt) {
        const int n = std::min(kBatch, count - start);
        const int padded = (n + 3) & ~3;
        if (Masked) {
            bool any = false;
            for (int i = 0; i < padded; ++i) {
                const bool passes = i < n && (stencil[start + i] & mask) == ref;
                pass[i] = passes ? 0xffffffffu : 0;
                any |= passes;
            }
            if (!any) continue;
        }
        gather<Walk>(texture, s, t, ds, dt, columns ? columns + start : nullptr, n, padded, g);
        sampleGathered<Modulate, Walk != FusedWalk::Free>(g, padded, static_cast<std::uint16_t>(128 - wy),
                                                          reinterpret_cast<const std::uint8_t*>(factors),
                                                          reinterpret_cast<std::uint8_t*>(sampled));
        for (int i = 0; i < padded; ++i) keep[i] = perChannelByte(255 - (sampled[i] >> 24));
        blendIntoTarget<B, Masked>(sampled, keep, pass, dst + start, n);
    }
}

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct PortableFused {
    static constexpr FusedSpan run = fusedBatches<B, Modulate, Masked, W>;
};

}  // namespace

const SpanKernels& portableSpanKernels() {
    static const SpanKernels kernels = laneKernels(FusedPick<PortableFused>::pick);
    return kernels;
}

}  // namespace engine::detail
