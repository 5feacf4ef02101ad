// The portable kernel path: plain C++ for any processor. The lane-wise loops are vectorised by the
// compiler; the fused kernel samples a batch of pixels at a time into a buffer on the stack, then
// colours and blends the batch with those loops.
//
// Sampling mixes each texel column vertically first, two channels in the 16-bit halves of a
// 32-bit word (at most 255 · 128), then horizontally in the 32-bit halves of a 64-bit word: the
// same sum of the same four products as bilerp, with its single rounding, so the pixels are the
// other paths' exactly. Along axis-aligned spans the vertical mixes of the texels a batch touches
// are found once and shared by the pixels that sample them.
#include "engine/render/FusedPick.h"
#include "engine/render/LaneKernels.h"

namespace engine::detail {
namespace {

QZ_DEFINE_LANE_KERNELS()

// A texel column mixed vertically: R and B (or G and A) of the two rows, weighted, one 16-bit half each.
struct VerticalMix {
    std::uint32_t rb, ga;
};

QZ_INLINE VerticalMix mixVertically(std::uint32_t top, std::uint32_t bottom, std::uint32_t weightTop,
                                    std::uint32_t weightBottom) {
    return {(top & 0xff00ffu) * weightTop + (bottom & 0xff00ffu) * weightBottom,
            ((top >> 8) & 0xff00ffu) * weightTop + ((bottom >> 8) & 0xff00ffu) * weightBottom};
}

QZ_INLINE std::uint64_t widen(std::uint32_t halves) {
    return (halves & 0xffffu) | static_cast<std::uint64_t>(halves >> 16) << 32;
}

// The horizontal mix of two vertically mixed columns, rounded once, as a pixel.
QZ_INLINE std::uint32_t mixHorizontally(VerticalMix left, VerticalMix right, std::uint32_t wx) {
    constexpr std::uint64_t kHalf = 0x0000200000002000ull;
    const std::uint64_t rb = widen(left.rb) * (128 - wx) + widen(right.rb) * wx + kHalf;
    const std::uint64_t ga = widen(left.ga) * (128 - wx) + widen(right.ga) * wx + kHalf;
    return static_cast<std::uint32_t>(((rb >> 14) & 0xffu) | ((ga >> 14) & 0xffu) << 8 | ((rb >> 46) & 0xffu) << 16 |
                                      ((ga >> 46) & 0xffu) << 24);
}

constexpr int kBatch = 64;
// Texels a batch's column table may touch and still have its vertical mixes shared: shrunk to no
// less than half.
constexpr int kMaxBatchTexels = 2 * kBatch + 2;

// Samples `count` (at most kBatch) pixels of the span into out.
template <FusedWalk Walk>
QZ_INLINE void sampleBatch(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,
                           const ColumnSample* columns, std::uint32_t* out, int count) {
    const int lastX = texture.width - 2, lastY = texture.height - 2;
    int x, wx, y, wy;
    if (Walk == FusedWalk::Free) {
        for (int i = 0; i < count; ++i, s += ds, t += dt) {
            pairIndex(s, lastX, x, wx);
            pairIndex(t, lastY, y, wy);
            const std::uint32_t* top = texture.texels + static_cast<std::size_t>(y) * texture.width + x;
            const std::uint32_t* bottom = top + texture.width;
            const auto wTop = static_cast<std::uint32_t>(128 - wy), wBottom = static_cast<std::uint32_t>(wy);
            out[i] = mixHorizontally(mixVertically(top[0], bottom[0], wTop, wBottom),
                                     mixVertically(top[1], bottom[1], wTop, wBottom), static_cast<std::uint32_t>(wx));
        }
        return;
    }
    pairIndex(t, lastY, y, wy);
    const std::uint32_t* top = texture.texels + static_cast<std::size_t>(y) * texture.width;
    const std::uint32_t* bottom = top + texture.width;
    const auto wTop = static_cast<std::uint32_t>(128 - wy), wBottom = static_cast<std::uint32_t>(wy);
    if (Walk == FusedWalk::FixedRow) {
        for (int i = 0; i < count; ++i, s += ds) {
            pairIndex(s, lastX, x, wx);
            out[i] = mixHorizontally(mixVertically(top[x], bottom[x], wTop, wBottom),
                                     mixVertically(top[x + 1], bottom[x + 1], wTop, wBottom),
                                     static_cast<std::uint32_t>(wx));
        }
        return;
    }
    const int first = std::min(columns[0].index, columns[count - 1].index);
    const int last = std::max(columns[0].index, columns[count - 1].index) + 1;
    if (last - first + 1 <= kMaxBatchTexels) {
        VerticalMix mixes[kMaxBatchTexels];
        for (int i = first; i <= last; ++i) mixes[i - first] = mixVertically(top[i], bottom[i], wTop, wBottom);
        for (int i = 0; i < count; ++i) {
            const int left = columns[i].index - first;
            out[i] = mixHorizontally(mixes[left], mixes[left + 1], static_cast<std::uint32_t>(columns[i].weights) >> 16);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int left = columns[i].index;
        out[i] = mixHorizontally(mixVertically(top[left], bottom[left], wTop, wBottom),
                                 mixVertically(top[left + 1], bottom[left + 1], wTop, wBottom),
                                 static_cast<std::uint32_t>(columns[i].weights) >> 16);
    }
}

template <FusedBlend B>
using BlendOp = std::conditional_t<B == FusedBlend::Over, Over, std::conditional_t<B == FusedBlend::Alpha, Alpha, Erase>>;

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
void fusedBatches(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                  std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref,
                  const ColumnSample* columns) {
    std::uint32_t sampled[kBatch];
    for (int start = 0; start < count; start += kBatch, s += kBatch * ds, t += kBatch * dt) {
        const int n = std::min(kBatch, count - start);
        sampleBatch<Walk>(texture, s, t, ds, dt, columns ? columns + start : nullptr, sampled, n);
        if (Modulate) modulateLoop(sampled, n, color);
        if (Masked) {
            blendLoopMasked<BlendOp<B>>(sampled, dst + start, n, stencil + start, mask, ref);
        } else {
            blendLoop<BlendOp<B>>(sampled, dst + start, n);
        }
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
