// The x86-64 kernel paths. SSE2 (always present there): the fused bilinear kernel, two pixels per
// step in 16-bit lanes; the blend, colour and solid-colour loops, four pixels per step. AVX2: the
// same compiled with AVX encodings, blends eight pixels per step, magnified axis-aligned draws
// four, the stencil loops lane-wise for AVX2. All do the portable path's products with its single
// rounding, so the pixels are identical.
#include "engine/render/SpanKernels.h"

#if defined(QZ_HAS_SSE2_KERNELS)

#include <cstring>
#include <type_traits>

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

// The blend of source over target pixels, channels as 16-bit lanes.
template <FusedBlend B>
QZ_INLINE __m128i blendLanes(__m128i src, __m128i d) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    if (B == FusedBlend::Over) return _mm_adds_epu16(src, div255x16(_mm_mullo_epi16(d, inverse)));
    if (B == FusedBlend::Alpha) {
        return div255x16(_mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(d, inverse)));
    }
    return div255x16(_mm_mullo_epi16(d, inverse));
}

// Two pixels per step: `sample(s, t, i)` gives pixel i's weighted sum (weightedSum), colour and
// blending work on both pixels at once. With Shortcuts, samples that leave the target as it is
// (transparent texels around a sprite's picture) are skipped and opaque ones (its inside) stored
// without blending, since the blend of them is the target or the source.
template <FusedBlend B, bool Modulate, bool Masked, bool Shortcuts, class Sampler>
QZ_INLINE void blendSampledSpan(const Sampler& sample, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                                std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
                                std::uint8_t ref) {
    const __m128i factors =
        _mm_setr_epi16(color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a);
    const __m128i zero = _mm_setzero_si128();
    // Two sampled pixels, coloured, as 16-bit lanes.
    auto colourPair = [&](__m128i a, __m128i b) {
        const __m128i src = _mm_packs_epi32(roundSum(a), roundSum(b));
        return Modulate ? div255x16(_mm_mullo_epi16(src, factors)) : src;
    };
    auto blendPair = [&](__m128i src, __m128i d) {
        const __m128i out = blendLanes<B>(src, d);
        return _mm_packus_epi16(out, out);
    };

    int i = 0;
#pragma GCC unroll 2
    for (; i + 1 < count; i += 2, s += 2 * ds, t += 2 * dt) {
        bool pass0 = true, pass1 = true;
        if (Masked) {
            pass0 = (stencil[i] & mask) == ref;
            pass1 = (stencil[i + 1] & mask) == ref;
            if (!pass0 && !pass1) continue;
        }
        const __m128i src = colourPair(sample(s, t, i), sample(s + ds, t + dt, i + 1));
        if (Shortcuts) {
            const int zeroLanes = _mm_movemask_epi8(_mm_cmpeq_epi16(src, zero));
            if (B == FusedBlend::Over ? zeroLanes == 0xffff : (zeroLanes & 0xc0c0) == 0xc0c0) continue;
        }
        __m128i packed;
        if (Shortcuts && B != FusedBlend::Erase &&
            (_mm_movemask_epi8(_mm_cmpeq_epi16(src, _mm_set1_epi16(255))) & 0xc0c0) == 0xc0c0) {
            packed = _mm_packus_epi16(src, src);
        } else {
            const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
            packed = blendPair(src, d);
        }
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
        dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blendPair(colourPair(a, a), d)));
    }
}

// The shortcuts pay on sprites' long spans, whose transparent and opaque stretches are long; on
// brush stamps' short spans across soft edges they cost 6 % (bench_render's stamps).
constexpr int kShortcutSpan = 32;

template <FusedBlend B, bool Modulate, bool Masked, class Sampler>
QZ_INLINE void blendSampled(const Sampler& sample, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                            std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
                            std::uint8_t ref) {
    if (count >= kShortcutSpan) {
        blendSampledSpan<B, Modulate, Masked, true>(sample, s, t, ds, dt, color, dst, count, stencil, mask, ref);
    } else {
        blendSampledSpan<B, Modulate, Masked, false>(sample, s, t, ds, dt, color, dst, count, stencil, mask, ref);
    }
}

// Sampling per pixel. With a fixed row, t is constant along the span, so rows and vertical weights
// are hoisted; with columns, the horizontal pair and weights come from the table.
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
    blendSampled<B, Modulate, Masked>(sample, s, t, ds, dt, color, dst, count, stencil, mask, ref);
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

// Magnified axis-aligned draws (a column table, a texture row pair per span, at most one texel
// per pixel): the vertical mix of each texel pair the span touches is computed once per span,
// then each pixel only takes its horizontal mix (two pixels per step on SSE2, four on AVX2).
// The same products and the same single rounding as fusedLoop, so the pixels are identical.
constexpr int kMaxPairs = 2048 + 2;

// The rows' vertical mix of texel pair (i, i + 1), interleaved for madd:
// [c0 left, c0 right, c1 left, c1 right, …] in 16-bit lanes, not yet rounded.
QZ_INLINE __m128i verticalPair(const std::uint32_t* row0, const std::uint32_t* row1, int i, __m128i weightTop,
                               __m128i weightBottom) {
    const __m128i vertical =
        _mm_add_epi16(_mm_mullo_epi16(loadPair(row0, i), weightTop), _mm_mullo_epi16(loadPair(row1, i), weightBottom));
    return _mm_unpacklo_epi16(vertical, _mm_srli_si128(vertical, 8));
}

// Fills pairs[0 …] with the vertical mixes of the pairs from `first` on that the span's columns
// use; false, having done nothing, for very short spans and for spans that use more than
// `maxPairs` pairs (the per-pixel kernel serves those).
QZ_INLINE bool mixSpanPairs(const TexelSource& texture, Fixed t, const ColumnSample* columns, int count,
                            int maxPairs, __m128i* pairs, int& first) {
    if (count < 8) return false;
    first = std::min(columns[0].index, columns[count - 1].index);
    const int last = std::max(columns[0].index, columns[count - 1].index);
    if (last - first + 1 > std::min(maxPairs, kMaxPairs)) return false;
    int rowIndex, wy;
    pairIndex(t, texture.height - 2, rowIndex, wy);
    const std::uint32_t* row0 = texture.texels + static_cast<std::size_t>(rowIndex) * texture.width;
    const __m128i weightTop = _mm_set1_epi16(static_cast<short>(128 - wy));
    const __m128i weightBottom = _mm_set1_epi16(static_cast<short>(wy));
    for (int i = first; i <= last; ++i) {
        pairs[i - first] = verticalPair(row0, row0 + texture.width, i, weightTop, weightBottom);
    }
    return true;
}

template <FusedBlend B, bool Modulate, bool Masked>
void magnifyLoopSse2(QZ_FUSED_ARGUMENTS) {
    // Two pixels per step pay for the table only from twice magnified on (the free drawing's
    // crayons, magnified 1.2 times, were 5 % slower with it).
    alignas(16) __m128i pairs[kMaxPairs];
    int first;
    if (!mixSpanPairs(texture, t, columns, count, count / 2 + 1, pairs, first)) {
        fusedLoop<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst, count, stencil, mask,
                                                           ref, columns);
        return;
    }
    auto sample = [&](Fixed, Fixed, int i) {
        return _mm_madd_epi16(pairs[columns[i].index - first], _mm_set1_epi32(columns[i].weights));
    };
    blendSampled<B, Modulate, Masked>(sample, s, t, ds, dt, color, dst, count, stencil, mask, ref);
}

#if defined(QZ_HAS_AVX2_KERNELS)
#define QZ_AVX2 __attribute__((target("avx2"), always_inline)) inline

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

// blendLanes in AVX2: four pixels.
template <FusedBlend B>
QZ_AVX2 __m256i blendLanesAvx2(__m256i src, __m256i d) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                                 _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    if (B == FusedBlend::Over) return _mm256_adds_epu16(src, div255x16Avx2(_mm256_mullo_epi16(d, inverse)));
    if (B == FusedBlend::Alpha) {
        return div255x16Avx2(_mm256_add_epi16(_mm256_mullo_epi16(src, alpha), _mm256_mullo_epi16(d, inverse)));
    }
    return div255x16Avx2(_mm256_mullo_epi16(d, inverse));
}

template <FusedBlend B, bool Modulate>
QZ_AVX2 __m256i colourAndBlend(__m256i src, __m256i d, __m256i factors) {
    if (Modulate) src = div255x16Avx2(_mm256_mullo_epi16(src, factors));
    return blendLanesAvx2<B>(src, d);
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
    alignas(32) __m128i pairStore[kMaxPairs];
    int first;
    if (!mixSpanPairs(texture, t, columns, count, count + 1, pairStore, first)) {
        fusedLoopAvx2<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst, count, stencil,
                                                           mask, ref, columns);
        return;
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

// The blend loops (a span of source pixels over the target) on SSE2 and AVX2. Where a whole group
// of sources leaves the target as it is (Over: zero words; Alpha, Erase: zero alpha) it is
// skipped, and where every source is opaque the result is the source (Erase: zero) without
// arithmetic: a drawing's canvas is mostly one or the other. The rest is blendLanes, whose
// products and rounding are the scalar operators', so the pixels are theirs.
struct Sse2Group {
    static constexpr int kPixels = 4;
    static constexpr unsigned kAllBytes = 0xffffu, kAlphaBytes = 0x8888u;
    using Vec = __m128i;
    static QZ_INLINE Vec load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static QZ_INLINE void store(std::uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static QZ_INLINE Vec zero() { return _mm_setzero_si128(); }
    // One bit per byte: set where the byte is 0 (zeroBytes) or 255 (fullBytes).
    static QZ_INLINE unsigned zeroBytes(Vec v) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
    static QZ_INLINE unsigned fullBytes(Vec v) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))));
    }
    // All ones in the pixels whose stencil test passes.
    static QZ_INLINE Vec passes(const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
        std::int32_t bytes;
        std::memcpy(&bytes, stencil, 4);
        const __m128i hit = _mm_cmpeq_epi8(_mm_and_si128(_mm_cvtsi32_si128(bytes), _mm_set1_epi8(static_cast<char>(mask))),
                                           _mm_set1_epi8(static_cast<char>(ref)));
        const __m128i doubled = _mm_unpacklo_epi8(hit, hit);
        return _mm_unpacklo_epi16(doubled, doubled);
    }
    static QZ_INLINE bool none(Vec pass) { return _mm_movemask_epi8(pass) == 0; }
    static QZ_INLINE Vec select(Vec pass, Vec chosen, Vec other) {
        return _mm_or_si128(_mm_and_si128(pass, chosen), _mm_andnot_si128(pass, other));
    }
    template <FusedBlend B>
    static QZ_INLINE Vec blend(Vec s, Vec d) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = blendLanes<B>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendLanes<B>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        return _mm_packus_epi16(low, high);
    }
};

template <FusedBlend B>
using ScalarBlend = std::conditional_t<B == FusedBlend::Over, Over, std::conditional_t<B == FusedBlend::Alpha, Alpha, Erase>>;

// Whole groups of G, then what is left in smaller groups (Smaller) or one pixel at a time. With
// Avx2Group, the vectors passed between its members would change the ABI were they not inlined;
// blendAvx2's flattening inlines them all.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <class G, class Smaller, FusedBlend B, bool Masked>
QZ_INLINE void blendGroups(const std::uint32_t* src, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                           std::uint8_t mask, std::uint8_t ref) {
    int i = 0;
#pragma GCC unroll 4
    for (; i + G::kPixels <= count; i += G::kPixels) {
        typename G::Vec pass;
        if (Masked) {
            pass = G::passes(stencil + i, mask, ref);
            if (G::none(pass)) continue;
        }
        const typename G::Vec s = G::load(src + i);
        const unsigned zeros = G::zeroBytes(s);
        if (B == FusedBlend::Over ? zeros == G::kAllBytes : (zeros & G::kAlphaBytes) == G::kAlphaBytes) continue;
        const typename G::Vec d = G::load(dst + i);
        typename G::Vec out;
        if ((G::fullBytes(s) & G::kAlphaBytes) == G::kAlphaBytes) {
            out = B == FusedBlend::Erase ? G::zero() : s;
        } else {
            out = G::template blend<B>(s, d);
        }
        G::store(dst + i, Masked ? G::select(pass, out, d) : out);
    }
    if constexpr (!std::is_void_v<Smaller>) {
        blendGroups<Smaller, void, B, Masked>(src + i, dst + i, count - i, Masked ? stencil + i : nullptr, mask, ref);
    } else {
        const ScalarBlend<B> op;
        for (; i < count; ++i) {
            if (!Masked || (stencil[i] & mask) == ref) dst[i] = op(src[i], dst[i]);
        }
    }
}
#pragma GCC diagnostic pop

template <FusedBlend B>
void blendSse2(const std::uint32_t* src, std::uint32_t* dst, int count) {
    blendGroups<Sse2Group, void, B, false>(src, dst, count, nullptr, 0, 0);
}

template <FusedBlend B>
void blendMaskedSse2(const std::uint32_t* src, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                     std::uint8_t mask, std::uint8_t ref) {
    blendGroups<Sse2Group, void, B, true>(src, dst, count, stencil, mask, ref);
}

// Each channel times the draw's colour, four pixels per step in 16-bit lanes: 5.5 times the
// lane-wise loop's speed on SSE2 (which has no 32-bit multiply), 1.4 times on AVX2.
QZ_INLINE void modulateLoop16(std::uint32_t* pixels, int count, Color4B color) {
    const __m128i factors =
        _mm_setr_epi16(color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = Sse2Group::load(pixels + i);
        const __m128i low = div255x16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), factors));
        const __m128i high = div255x16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), factors));
        Sse2Group::store(pixels + i, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) pixels[i] = modulatePixel(pixels[i], color);
}

void modulateSse2(std::uint32_t* pixels, int count, Color4B color) { modulateLoop16(pixels, count, color); }

#if defined(QZ_HAS_AVX2_KERNELS)
__attribute__((target("avx2"))) void modulateAvx2(std::uint32_t* pixels, int count, Color4B color) {
    modulateLoop16(pixels, count, color);
}
#endif

// A solid colour over a span: blendLanes with the colour's own products (its alpha, and for
// Alpha its colour times its alpha) hoisted out of the loop; the same sums, the same rounding.
template <FusedBlend B, bool Masked>
QZ_INLINE void blendSolidLoop(std::uint32_t colour, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                              std::uint8_t mask, std::uint8_t ref) {
    const std::uint32_t alpha = colour >> 24;
    // Colours that leave the target as it is.
    if (B == FusedBlend::Over ? colour == 0 : alpha == 0) return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - alpha));
    const __m128i product = _mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(alpha)));
    auto blend = [&](__m128i d) {
        const __m128i mixed = _mm_mullo_epi16(d, inverse);
        if (B == FusedBlend::Over) return _mm_adds_epu16(src, div255x16(mixed));
        if (B == FusedBlend::Alpha) return div255x16(_mm_add_epi16(product, mixed));
        return div255x16(mixed);
    };
    int i = 0;
#pragma GCC unroll 4
    for (; i + Sse2Group::kPixels <= count; i += Sse2Group::kPixels) {
        __m128i pass;
        if (Masked) {
            pass = Sse2Group::passes(stencil + i, mask, ref);
            if (Sse2Group::none(pass)) continue;
        }
        const __m128i d = Sse2Group::load(dst + i);
        const __m128i out =
            _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
        Sse2Group::store(dst + i, Masked ? Sse2Group::select(pass, out, d) : out);
    }
    const ScalarBlend<B> op;
    for (; i < count; ++i) {
        if (!Masked || (stencil[i] & mask) == ref) dst[i] = op(colour, dst[i]);
    }
}

template <FusedBlend B>
void blendSolidSse2(std::uint32_t colour, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                    std::uint8_t mask, std::uint8_t ref) {
    stencil ? blendSolidLoop<B, true>(colour, dst, count, stencil, mask, ref)
            : blendSolidLoop<B, false>(colour, dst, count, nullptr, 0, 0);
}

#if defined(QZ_HAS_AVX2_KERNELS)
// The same in AVX encodings, so that no legacy SSE code runs between the AVX2 kernels.
template <FusedBlend B>
__attribute__((target("avx2"))) void blendSolidAvx2(std::uint32_t colour, std::uint32_t* dst, int count,
                                                    const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
    stencil ? blendSolidLoop<B, true>(colour, dst, count, stencil, mask, ref)
            : blendSolidLoop<B, false>(colour, dst, count, nullptr, 0, 0);
}
#endif

#if defined(QZ_HAS_AVX2_KERNELS)
// Members are inlined by blendAvx2's flattening: always_inline would be refused inside
// blendGroups, which is not itself compiled for AVX2.
#define QZ_AVX2_MEMBER __attribute__((target("avx2"))) inline
struct Avx2Group {
    static constexpr int kPixels = 8;
    static constexpr unsigned kAllBytes = 0xffffffffu, kAlphaBytes = 0x88888888u;
    using Vec = __m256i;
    static QZ_AVX2_MEMBER Vec load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static QZ_AVX2_MEMBER void store(std::uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static QZ_AVX2_MEMBER Vec zero() { return _mm256_setzero_si256(); }
    static QZ_AVX2_MEMBER unsigned zeroBytes(Vec v) {
        return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    }
    static QZ_AVX2_MEMBER unsigned fullBytes(Vec v) {
        return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(-1))));
    }
    static QZ_AVX2_MEMBER Vec passes(const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
        const __m128i hit = _mm_cmpeq_epi8(
            _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(stencil)), _mm_set1_epi8(static_cast<char>(mask))),
            _mm_set1_epi8(static_cast<char>(ref)));
        return _mm256_cvtepi8_epi32(hit);
    }
    static QZ_AVX2_MEMBER bool none(Vec pass) { return _mm256_testz_si256(pass, pass); }
    static QZ_AVX2_MEMBER Vec select(Vec pass, Vec chosen, Vec other) { return _mm256_blendv_epi8(other, chosen, pass); }
    // Unpacking and packing within each 128-bit half keeps the pixels in order.
    template <FusedBlend B>
    static QZ_AVX2_MEMBER Vec blend(Vec s, Vec d) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i low = blendLanesAvx2<B>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = blendLanesAvx2<B>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        return _mm256_packus_epi16(low, high);
    }
};

template <FusedBlend B>
__attribute__((target("avx2"), flatten)) void blendAvx2(const std::uint32_t* src, std::uint32_t* dst, int count) {
    blendGroups<Avx2Group, Sse2Group, B, false>(src, dst, count, nullptr, 0, 0);
}

template <FusedBlend B>
__attribute__((target("avx2"), flatten)) void blendMaskedAvx2(const std::uint32_t* src, std::uint32_t* dst, int count,
                                                     const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
    blendGroups<Avx2Group, Sse2Group, B, true>(src, dst, count, stencil, mask, ref);
}
#endif

template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct Sse2Fused {
    static constexpr FusedSpan run =
        W == FusedWalk::MagnifiedColumns ? magnifyLoopSse2<B, Modulate, Masked> : fusedLoop<B, Modulate, Masked, W>;
};

#if defined(QZ_HAS_AVX2_KERNELS)
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk W>
struct Avx2Fused {
    static constexpr FusedSpan run =
        W == FusedWalk::MagnifiedColumns ? magnifyLoop<B, Modulate, Masked> : fusedLoopAvx2<B, Modulate, Masked, W>;
};
#endif

constexpr int kOver = static_cast<int>(FusedBlend::Over), kAlpha = static_cast<int>(FusedBlend::Alpha),
              kErase = static_cast<int>(FusedBlend::Erase);

}  // namespace

namespace avx2 {
#if defined(QZ_HAS_AVX2_KERNELS)
QZ_DEFINE_LANE_KERNELS(__attribute__((target("avx2"))))
#endif
}  // namespace avx2

const SpanKernels& sse2SpanKernels() {
    // Baseline x86-64 is SSE2: the portable stencil loops are already compiled for it.
    static const SpanKernels kernels = [] {
        SpanKernels k = portableSpanKernels();
        k.blend[kOver] = blendSse2<FusedBlend::Over>, k.blend[kAlpha] = blendSse2<FusedBlend::Alpha>;
        k.blend[kErase] = blendSse2<FusedBlend::Erase>;
        k.blendMasked[kOver] = blendMaskedSse2<FusedBlend::Over>;
        k.blendMasked[kAlpha] = blendMaskedSse2<FusedBlend::Alpha>;
        k.blendMasked[kErase] = blendMaskedSse2<FusedBlend::Erase>;
        k.blendSolid[kOver] = blendSolidSse2<FusedBlend::Over>, k.blendSolid[kAlpha] = blendSolidSse2<FusedBlend::Alpha>;
        k.blendSolid[kErase] = blendSolidSse2<FusedBlend::Erase>;
        k.modulate = modulateSse2;
        k.fused = FusedPick<Sse2Fused>::pick;
        return k;
    }();
    return kernels;
}

#if defined(QZ_HAS_AVX2_KERNELS)
const SpanKernels& avx2SpanKernels() {
    static const SpanKernels kernels = [] {
        SpanKernels k = avx2::laneKernels(FusedPick<Avx2Fused>::pick);
        k.blend[kOver] = blendAvx2<FusedBlend::Over>, k.blend[kAlpha] = blendAvx2<FusedBlend::Alpha>;
        k.blend[kErase] = blendAvx2<FusedBlend::Erase>;
        k.blendMasked[kOver] = blendMaskedAvx2<FusedBlend::Over>;
        k.blendMasked[kAlpha] = blendMaskedAvx2<FusedBlend::Alpha>;
        k.blendMasked[kErase] = blendMaskedAvx2<FusedBlend::Erase>;
        k.blendSolid[kOver] = blendSolidAvx2<FusedBlend::Over>, k.blendSolid[kAlpha] = blendSolidAvx2<FusedBlend::Alpha>;
        k.blendSolid[kErase] = blendSolidAvx2<FusedBlend::Erase>;
        k.modulate = modulateAvx2;
        return k;
    }();
    return kernels;
}
#endif

}  // namespace engine::detail

#endif
