// The CPU backend's span loops.
//
// The blend and colour loops are written lane-wise on 32-bit words so GCC vectorises them; on
// x86-64 they are compiled twice (AVX2 and baseline) and picked at load time. The fused bilinear
// kernel uses SSE2 (always present on x86-64) for its per-pixel arithmetic and falls back to the
// same arithmetic in plain integers elsewhere; both give identical results. Magnified
// axis-aligned draws have an AVX2 variant, picked at run time where the CPU has AVX2.
//
// Rounding: every product of two 8-bit values is divided by 255 rounding to nearest, exactly;
// bilinear sampling rounds once at the end.
#include "engine/render/PixelSpans.h"

#include <algorithm>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// QZ_SSE2_ONLY (the CMake option of the same name) keeps every loop on baseline x86-64, SSE2:
// the build the renderer is compared with an SSE2 pixman in.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(QZ_SSE2_ONLY)
#define QZ_SIMD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QZ_SIMD_CLONES
#endif
#define QZ_INLINE inline __attribute__((always_inline))

namespace engine::detail {
namespace {

// ============================================================================================
// Lane arithmetic (plain integers)
// ============================================================================================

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

// ============================================================================================
// Blend operators
// ============================================================================================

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

// Any pair of factors, channel by channel: round((s · fs + d · fd) / 255), clamped to 255.
std::uint32_t factorOf(BlendFactor f, std::uint32_t s, std::uint32_t d, int channel) {
    const std::uint32_t sc = (s >> (8 * channel)) & 0xffu;
    const std::uint32_t dc = (d >> (8 * channel)) & 0xffu;
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return sc;
        case BlendFactor::OneMinusSrcColor:
            return 255 - sc;
        case BlendFactor::SrcAlpha:
            return s >> 24;
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - (s >> 24);
        case BlendFactor::DstColor:
            return dc;
        case BlendFactor::OneMinusDstColor:
            return 255 - dc;
        case BlendFactor::DstAlpha:
            return d >> 24;
        case BlendFactor::OneMinusDstAlpha:
            return 255 - (d >> 24);
    }
    return 0;
}

std::uint32_t blendGeneric(BlendFunc blend, std::uint32_t s, std::uint32_t d) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t sc = (s >> (8 * c)) & 0xffu;
        const std::uint32_t dc = (d >> (8 * c)) & 0xffu;
        const std::uint32_t x = sc * factorOf(blend.src, s, d, c) + dc * factorOf(blend.dst, s, d, c);
        out |= div255(std::min<std::uint32_t>(x, 65025u)) << (8 * c);
    }
    return out;
}

// ============================================================================================
// The fused bilinear kernel
// ============================================================================================

enum class FusedBlend { Over, Alpha, Erase };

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

#if defined(__SSE2__)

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
void fusedLoop(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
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

#if defined(__x86_64__) && defined(__GNUC__) && !defined(QZ_SSE2_ONLY)
#define QZ_HAS_AVX2_KERNELS 1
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
        fusedLoop<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst, count, stencil,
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
        fusedLoop<B, Modulate, Masked, FusedWalk::Columns>(texture, s, t, ds, dt, color, dst + i, count - i,
                                                           Masked ? stencil + i : nullptr, mask, ref,
                                                           columns + i);
    }
}
#endif

#else

// Without SSE2 the column table is not needed: the same samples come from s directly.
template <FusedBlend B, bool Modulate, bool Masked, FusedWalk>
void fusedLoop(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
               std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
               std::uint8_t ref, const ColumnSample*) {
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        if (Masked && (stencil[i] & mask) != ref) continue;
        const Footprint f = footprintAt(texture, s, t);
        std::uint32_t src = bilerp(f.p00, f.p10, f.p01, f.p11, f.wx, f.wy);
        if (Modulate) src = modulatePixel(src, color);
        if (B == FusedBlend::Over)
            dst[i] = Over{}(src, dst[i]);
        else if (B == FusedBlend::Alpha)
            dst[i] = Alpha{}(src, dst[i]);
        else
            dst[i] = Erase{}(src, dst[i]);
    }
}

#endif

template <FusedBlend B, FusedWalk W>
FusedSpan pickVariant(bool modulated, bool masked) {
    if (masked) return modulated ? fusedLoop<B, true, true, W> : fusedLoop<B, false, true, W>;
    return modulated ? fusedLoop<B, true, false, W> : fusedLoop<B, false, false, W>;
}

#if defined(QZ_HAS_AVX2_KERNELS)
template <FusedBlend B>
FusedSpan pickMagnify(bool modulated, bool masked) {
    if (masked) return modulated ? magnifyLoop<B, true, true> : magnifyLoop<B, false, true>;
    return modulated ? magnifyLoop<B, true, false> : magnifyLoop<B, false, false>;
}
#endif

template <FusedBlend B>
FusedSpan pickWalk(bool modulated, bool masked, FusedWalk walk) {
    switch (walk) {
        case FusedWalk::Free:
            return pickVariant<B, FusedWalk::Free>(modulated, masked);
        case FusedWalk::FixedRow:
            return pickVariant<B, FusedWalk::FixedRow>(modulated, masked);
        case FusedWalk::MagnifiedColumns:
#if defined(QZ_HAS_AVX2_KERNELS)
            if (__builtin_cpu_supports("avx2")) return pickMagnify<B>(modulated, masked);
#endif
            return pickVariant<B, FusedWalk::Columns>(modulated, masked);
        case FusedWalk::Columns:
            return pickVariant<B, FusedWalk::Columns>(modulated, masked);
    }
    return nullptr;
}

}  // namespace

// ============================================================================================
// Vectorised kernels (two clones each on x86-64)
// ============================================================================================

QZ_SIMD_CLONES void blendOver(const std::uint32_t* s, std::uint32_t* d, int n) { blendLoop<Over>(s, d, n); }
QZ_SIMD_CLONES void blendAlpha(const std::uint32_t* s, std::uint32_t* d, int n) { blendLoop<Alpha>(s, d, n); }
QZ_SIMD_CLONES void blendErase(const std::uint32_t* s, std::uint32_t* d, int n) { blendLoop<Erase>(s, d, n); }
QZ_SIMD_CLONES void blendOverMasked(const std::uint32_t* s, std::uint32_t* d, int n, const std::uint8_t* st,
                                    std::uint8_t m, std::uint8_t r) {
    blendLoopMasked<Over>(s, d, n, st, m, r);
}
QZ_SIMD_CLONES void blendAlphaMasked(const std::uint32_t* s, std::uint32_t* d, int n, const std::uint8_t* st,
                                     std::uint8_t m, std::uint8_t r) {
    blendLoopMasked<Alpha>(s, d, n, st, m, r);
}
QZ_SIMD_CLONES void blendEraseMasked(const std::uint32_t* s, std::uint32_t* d, int n, const std::uint8_t* st,
                                     std::uint8_t m, std::uint8_t r) {
    blendLoopMasked<Erase>(s, d, n, st, m, r);
}

QZ_SIMD_CLONES void modulate(std::uint32_t* pixels, int count, Color4B f) {
    for (int i = 0; i < count; ++i) pixels[i] = modulatePixel(pixels[i], f);
}

QZ_SIMD_CLONES void writeStencil(const std::uint32_t* src, std::uint8_t* stencil, int count, std::uint8_t bit,
                                 std::int16_t threshold) {
    const int limit = threshold;
    for (int i = 0; i < count; ++i) {
        const int alpha = static_cast<int>(src[i] >> 24);
        stencil[i] = static_cast<std::uint8_t>(stencil[i] | (alpha > limit ? bit : 0));
    }
}

// The clamped footprint as a pair of texels per row (see pairIndex), then bilerp's alpha lane: the
// same weights and the same single rounding. With t constant along the span (axis-aligned draws)
// the rows and the vertical weight are found once.
QZ_INLINE std::uint32_t sampledAlpha(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t wx,
                                     std::uint32_t wy) {
    const std::uint32_t w11 = wx * wy, w10 = (wx << 7) - w11, w01 = (wy << 7) - w11;
    const std::uint32_t w00 = 16384u - (wx << 7) - (wy << 7) + w11;
    return ((row0[0] >> 24) * w00 + (row0[1] >> 24) * w10 + (row1[0] >> 24) * w01 + (row1[1] >> 24) * w11 +
            0x2000u) >>
           14;
}

// With a column table (axis-aligned stencils, magnified or shrunk to no less than half) the vertical mix of each texel pair the
// span touches is found once, so each pixel only mixes a pair horizontally: the same sum as
// sampledAlpha, grouped differently, in a loop simple enough to vectorise.
namespace {

constexpr int kMaxStencilPairs = 2048 + 2;

QZ_SIMD_CLONES bool writeStencilColumns(const TexelSource& texture, Fixed t, const ColumnSample* columns,
                                        std::uint8_t alpha, std::uint8_t* stencil, int count, std::uint8_t bit,
                                        std::int16_t threshold) {
    const int first = std::min(columns[0].index, columns[count - 1].index);
    const int last = std::max(columns[0].index, columns[count - 1].index);
    // Shrunk up to half size, computing the pairs in between is still cheaper than per pixel.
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

}  // namespace

QZ_SIMD_CLONES void writeStencilBilinear(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,
                                         std::uint8_t alpha, std::uint8_t* stencil, int count,
                                         std::uint8_t bit, std::int16_t threshold, const ColumnSample* columns) {
    if (columns && count > 0 && writeStencilColumns(texture, t, columns, alpha, stencil, count, bit, threshold)) {
        return;
    }
    const int limit = threshold;
    const int lastX = texture.width - 2, lastY = texture.height - 2;
    auto mark = [&](int i, std::uint32_t sampled) {
        const int a = static_cast<int>(div255(sampled * alpha));
        stencil[i] = static_cast<std::uint8_t>(stencil[i] | (a > limit ? bit : 0));
    };
    int x, wx, y, wy;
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

// ============================================================================================
// Fetchers and dispatch
// ============================================================================================

void fetchBilinear(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, std::uint32_t* out,
                   int count) {
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        const Footprint f = footprintAt(texture, s, t);
        out[i] = bilerp(f.p00, f.p10, f.p01, f.p11, f.wx, f.wy);
    }
}

void fetchNearest(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, std::uint32_t* out,
                  int count) {
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        const int x = clampIndex(s >> kFixedShift, texture.width);
        const int y = clampIndex(t >> kFixedShift, texture.height);
        out[i] = texture.texels[static_cast<std::size_t>(y) * texture.width + x];
    }
}

void copyReversed(const std::uint32_t* source, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = source[-i];
}

void blendSpan(BlendFunc blend, const std::uint32_t* src, std::uint32_t* dst, int count,
               const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref) {
    if (blend == BlendFunc::premultiplied()) {
        stencil ? blendOverMasked(src, dst, count, stencil, mask, ref) : blendOver(src, dst, count);
    } else if (blend == BlendFunc::straight()) {
        stencil ? blendAlphaMasked(src, dst, count, stencil, mask, ref) : blendAlpha(src, dst, count);
    } else if (blend == BlendFunc::erase()) {
        stencil ? blendEraseMasked(src, dst, count, stencil, mask, ref) : blendErase(src, dst, count);
    } else if (blend == BlendFunc::replace()) {
        for (int i = 0; i < count; ++i) {
            if (!stencil || (stencil[i] & mask) == ref) dst[i] = src[i];
        }
    } else {
        for (int i = 0; i < count; ++i) {
            if (!stencil || (stencil[i] & mask) == ref) dst[i] = blendGeneric(blend, src[i], dst[i]);
        }
    }
}

FusedSpan fusedSpanFor(BlendFunc blend, int textureWidth, int textureHeight, bool modulated, bool masked,
                       FusedWalk walk) {
    if (textureWidth < 2 || textureHeight < 2) return nullptr;
    if (blend == BlendFunc::premultiplied()) return pickWalk<FusedBlend::Over>(modulated, masked, walk);
    if (blend == BlendFunc::straight()) return pickWalk<FusedBlend::Alpha>(modulated, masked, walk);
    if (blend == BlendFunc::erase()) return pickWalk<FusedBlend::Erase>(modulated, masked, walk);
    return nullptr;
}

void buildColumns(Fixed s, Fixed ds, int textureWidth, ColumnSample* out, int count) {
    for (int i = 0; i < count; ++i, s += ds) {
        int left, wx;
        pairIndex(s, textureWidth - 2, left, wx);
        out[i] = {left, packWeights(wx)};
    }
}

}  // namespace engine::detail
