// The x86-64 kernel paths. SSE2 (always present there): the fused bilinear kernel, two pixels per
// step in 16-bit lanes. AVX2: the lane-wise loops and that kernel compiled for AVX2, and magnified
// axis-aligned draws four pixels per step. Both do the portable path's products with its single rounding, so
// the pixels are identical.
#include "engine/render/SpanKernels.h"

#if defined(QZ_HAS_SSE2_KERNELS)

#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>

#include "engine/render/FusedPick.h"
#include "engine/render/LaneKernels.h"

namespace engine::detail {
namespace {

// Channels as 16-bit lanes: round(x / 255) for lanes up to 65025.
QZ_INLINE __m128i div255x16(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Texel pair (i, i + 1) of a row, each channel a 16-bit lane.
QZ_INLINE __m128i loadPair(const std::uint32_t* row, int i) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), _mm_setzero_si128());
}

// Sum of the four weighted texels, channels as 32-bit lanes scaled by 2^14 (not yet rounded).
QZ_INLINE __m128i weightedSum(__m128i top, __m128i bottom, __m128i weightTop, __m128i weightBottom,
                              int packedWeights) {
    const __m128i vertical =
        _mm_add_epi16(_mm_mullo_epi16(top, weightTop), _mm_mullo_epi16(bottom, weightBottom));
    // [c0 of the left texel, c0 of the right texel, c1 …], weighted and summed by madd.
    const __m128i pairs = _mm_unpacklo_epi16(vertical, _mm_srli_si128(vertical, 8));
    return _mm_madd_epi16(pairs, _mm_set1_epi32(packedWeights));
}

QZ_INLINE __m128i roundSum(__m128i sum) {
    return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 13)), 14);
}

// Two pixels per step: sampling is per pixel, colour and blending work on both at once. With a
// fixed row, t is constant along the span, so rows and vertical weights are hoisted; with
// columns, the horizontal pair and weights come from the table.
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
QZ_INLINE void fusedLoopBody(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                             std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
                             std::uint8_t ref, const ColumnSample* columns) {
    constexpr bool FixedRow = Walk != FusedWalk::Free;
    const int lastX = texture.width - 2;
    const int lastY = texture.height - 2;
    const std::uint32_t* texels = texture.texels;
    const int width = texture.width;

    int rowIndex = 0, wy = 0;
    if (FixedRow) pairIndex(t, lastY, rowIndex, wy);
    const std::uint32_t* fixedRow0 = texels + static_cast<std::size_t>(rowIndex) * width;
    const __m128i fixedWeightTop = _mm_set1_epi16(static_cast<short>(128 - wy));
    const __m128i fixedWeightBottom = _mm_set1_epi16(static_cast<short>(wy));

    auto sample = [&](Fixed ss, Fixed tt, int i) {
        if (Walk == FusedWalk::Columns) {
            const ColumnSample& c = columns[i];
            return weightedSum(loadPair(fixedRow0, c.index), loadPair(fixedRow0 + width, c.index),
                               fixedWeightTop, fixedWeightBottom, c.weights);
        }
        int x, wx;
        pairIndex(ss, lastX, x, wx);
        if (FixedRow) {
            return weightedSum(loadPair(fixedRow0, x), loadPair(fixedRow0 + width, x), fixedWeightTop,
                               fixedWeightBottom, packWeights(wx));
        }
        int y, wyy;
        pairIndex(tt, lastY, y, wyy);
        const std::uint32_t* row0 = texels + static_cast<std::size_t>(y) * width;
        return weightedSum(loadPair(row0, x), loadPair(row0 + width, x),
                           _mm_set1_epi16(static_cast<short>(128 - wyy)),
                           _mm_set1_epi16(static_cast<short>(wyy)), packWeights(wx));
    };

    const __m128i factors =
        _mm_setr_epi16(color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a);
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    // Colour and blend for two sampled pixels against two target pixels (all 16-bit lanes).
    auto blendPair = [&](__m128i a, __m128i b, __m128i d) {
        __m128i src = _mm_packs_epi32(roundSum(a), roundSum(b));
        if (Modulate) src = div255x16(_mm_mullo_epi16(src, factors));
        const __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i inverse = _mm_sub_epi16(all255, alpha);
        __m128i out;
        if (B == FusedBlend::Over) {
            out = _mm_adds_epu16(src, div255x16(_mm_mullo_epi16(d, inverse)));
        } else if (B == FusedBlend::Alpha) {
            out = div255x16(_mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(d, inverse)));
        } else {
            out = div255x16(_mm_mullo_epi16(d, inverse));
        }
        return _mm_packus_epi16(out, out);
    };

    int i = 0;
    for (; i + 1 < count; i += 2, s += 2 * ds, t += 2 * dt) {
        bool pass0 = true, pass1 = true;
        if (Masked) {
            pass0 = (stencil[i] & mask) == ref;
            pass1 = (stencil[i + 1] & mask) == ref;
            if (!pass0 && !pass1) continue;
        }
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
        const __m128i packed = blendPair(sample(s, t, i), sample(s + ds, t + dt, i + 1), d);
        if (!Masked || (pass0 && pass1)) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), packed);
        } else {
            if (pass0) dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
            if (pass1) dst[i + 1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
        }
    }
    if (i < count && (!Masked || (stencil[i] & mask) == ref)) {
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst[i])), zero);
        const __m128i a = sample(s, t, i);
        dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blendPair(a, a, d)));
    }
}

#define QZ_FUSED_ARGUMENTS                                                                                  \
    const TexelSource &texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color, std::uint32_t *dst,     \
        int count, const std::uint8_t *stencil, std::uint8_t mask, std::uint8_t ref, const ColumnSample *columns

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
void fusedLoop(QZ_FUSED_ARGUMENTS) {
    fusedLoopBody<B, Modulate, Masked, Walk>(texture, s, t, ds, dt, color, dst, count, stencil, mask, ref, columns);
}

#if defined(QZ_HAS_AVX2_KERNELS)
// The same loop in AVX encodings for the AVX2 path: there, legacy SSE code run between AVX2
// kernels took 3.6 times as long (the colouring scene at zoom 4, bench_scenes --frames fill).
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk Walk>
__attribute__((target("avx2"))) void fusedLoopAvx2(QZ_FUSED_ARGUMENTS) {
    fusedLoopBody<B, Modulate, Masked, Walk>(texture, s, t, ds, dt, color, dst, count, stencil, mask, ref, columns);
}
#endif

#if defined(QZ_HAS_AVX2_KERNELS)
#define QZ_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Magnified axis-aligned draws (a column table, a texture row pair per span, at most one texel
// per pixel): the vertical mix of each texel pair the span touches is computed once per
// span, then four pixels per step take their horizontal mix, colour and blend in AVX2. The same
// products and the same single rounding as fusedLoop, so the pixels are identical.
constexpr int kMaxPairs = 2048 + 2;

// The rows' vertical mix of texel pair (i, i + 1), interleaved for madd:
// [c0 left, c0 right, c1 left, c1 right, …] in 16-bit lanes, not yet rounded.
QZ_INLINE __m128i verticalPair(const std::uint32_t* row0, const std::uint32_t* row1, int i, __m128i weightTop,
                               __m128i weightBottom) {
    const __m128i vertical =
        _mm_add_epi16(_mm_mullo_epi16(loadPair(row0, i), weightTop), _mm_mullo_epi16(loadPair(row1, i), weightBottom));
    return _mm_unpacklo_epi16(vertical, _mm_srli_si128(vertical, 8));
}

QZ_AVX2 __m256i div255x16Avx2(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

QZ_AVX2 __m256i roundSumAvx2(__m256i sum) {
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << 13)), 14);
}

// Four sampled pixels (columns[0 … 3]) as 16-bit lanes, in order, from the table of pairs, whose
// entry 0 is texel pair `first`.
QZ_AVX2 __m256i sampleFour(const __m128i* pairs, int first, const ColumnSample* columns) {
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
    // Pixels 0 and 2 in one register, 1 and 3 in the other, so that packing keeps their order.
    const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs[columns[0].index - first]),
                                                 pairs[columns[2].index - first], 1);
    const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs[columns[1].index - first]),
                                                pairs[columns[3].index - first], 1);
    const __m256i evenSum = _mm256_madd_epi16(even, _mm256_shuffle_epi32(table, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m256i oddSum = _mm256_madd_epi16(odd, _mm256_shuffle_epi32(table, _MM_SHUFFLE(3, 3, 3, 3)));
    return _mm256_packs_epi32(roundSumAvx2(evenSum), roundSumAvx2(oddSum));
}

template <FusedBlend B, bool Modulate>
QZ_AVX2 __m256i colourAndBlend(__m256i src, __m256i d, __m256i factors) {
    if (Modulate) src = div255x16Avx2(_mm256_mullo_epi16(src, factors));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                                 _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    if (B == FusedBlend::Over) return _mm256_adds_epu16(src, div255x16Avx2(_mm256_mullo_epi16(d, inverse)));
    if (B == FusedBlend::Alpha) {
        return div255x16Avx2(_mm256_add_epi16(_mm256_mullo_epi16(src, alpha), _mm256_mullo_epi16(d, inverse)));
    }
    return div255x16Avx2(_mm256_mullo_epi16(d, inverse));
}

// Four 16-bit-lane pixels back to bytes, in order.
QZ_AVX2 __m128i packFour(__m256i pixels) {
    const __m256i packed = _mm256_packus_epi16(pixels, pixels);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
}

template <FusedBlend B, bool Modulate, bool Masked>
__attribute__((target("avx2"))) void magnifyLoop(const TexelSource& texture, Fixed s, Fixed t, Fixed ds,
                                                 Fixed dt, Color4B color, std::uint32_t* dst, int count,
                                                 const std::uint8_t* stencil, std::uint8_t mask,
                                                 std::uint8_t ref, const ColumnSample* columns) {
    const int first = count > 0 ? std::min(columns[0].index, columns[count - 1].index) : 0;
    const int last = count > 0 ? std::max(columns[0].index, columns[count - 1].index) : 0;
    // Very short spans, and tables that step more than a texel per pixel, take the two-pixel kernel.
    if (count < 8 || last - first + 1 > std::min(count + 1, kMaxPairs)) {
        fusedLoopAvx2<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst, count, stencil,
                                                           mask, ref, columns);
        return;
    }
    int rowIndex, wy;
    pairIndex(t, texture.height - 2, rowIndex, wy);
    const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(rowIndex) * texture.width;
    const __m128i weightTop = _mm_set1_epi16(static_cast<short>(128 - wy));
    const __m128i weightBottom = _mm_set1_epi16(static_cast<short>(wy));
    alignas(32) __m128i pairStore[kMaxPairs];
    for (int i = first; i <= last; ++i) {
        pairStore[i - first] = verticalPair(row0, row0 + texture.width, i, weightTop, weightBottom);
    }

    const __m256i factors = _mm256_setr_epi16(color.r, color.g, color.b, color.a, color.r, color.g, color.b,
                                              color.a, color.r, color.g, color.b, color.a, color.r, color.g,
                                              color.b, color.a);
    const __m128i maskBytes = _mm_set1_epi8(static_cast<char>(mask));
    const __m128i refBytes = _mm_set1_epi8(static_cast<char>(ref));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i pass = _mm_set1_epi32(-1);
        if (Masked) {
            std::int32_t bytes;
            std::memcpy(&bytes, stencil + i, 4);
            const __m128i hit = _mm_cmpeq_epi8(_mm_and_si128(_mm_cvtsi32_si128(bytes), maskBytes), refBytes);
            pass = _mm_unpacklo_epi16(_mm_unpacklo_epi8(hit, hit), _mm_unpacklo_epi8(hit, hit));
            if (_mm_movemask_epi8(pass) == 0) continue;
        }
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i result = packFour(
            colourAndBlend<B, Modulate>(sampleFour(pairStore, first, columns + i), _mm256_cvtepu8_epi16(old), factors));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Masked ? _mm_blendv_epi8(old, result, pass) : result);
    }
    if (i < count) {
        fusedLoopAvx2<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst + i, count - i,
                                                           Masked ? stencil + i : nullptr, mask, ref,
                                                           columns + i);
    }
}
#endif

// The SSE2 path has no kernel of its own for magnified spans: the column loop serves them.
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct Sse2Fused {
    static constexpr FusedSpan run =
        fusedLoop<B, Modulate, Masked, W == FusedWalk::MagnifiedColumns ? FusedWalk::Columns : W>;
};

#if defined(QZ_HAS_AVX2_KERNELS)
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct Avx2Fused {
    static constexpr FusedSpan run =
        W == FusedWalk::MagnifiedColumns ? magnifyLoop<B, Modulate, Masked> : fusedLoopAvx2<B, Modulate, Masked, W>;
};
#endif

}  // namespace

namespace avx2 {
#if defined(QZ_HAS_AVX2_KERNELS)
QZ_DEFINE_LANE_KERNELS(__attribute__((target("avx2"))))
#endif
}  // namespace avx2

const SpanKernels& sse2SpanKernels() {
    // Baseline x86-64 is SSE2: the portable lane loops are already compiled for it.
    static const SpanKernels kernels = [] {
        SpanKernels k = portableSpanKernels();
        k.fused = FusedPick<Sse2Fused>::pick;
        return k;
    }();
    return kernels;
}

#if defined(QZ_HAS_AVX2_KERNELS)
const SpanKernels& avx2SpanKernels() {
    static const SpanKernels kernels = avx2::laneKernels(FusedPick<Avx2Fused>::pick);
    return kernels;
}
#endif

}  // namespace engine::detail

#endif
