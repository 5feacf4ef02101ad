// Every kernel path this machine runs (avx2, sse2, neon, the portable one), kernel by kernel: the
// fused kernels against the staged reference (fetchBilinear, then the portable path's colour and
// blend loops), the lane loops against the blend formulas channel by channel, on random cases,
// byte for byte: texture sizes, scales (magnified, shrunk, mirrored), offsets that clamp at either
// edge, tints, alpha, blends and stencil masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PixelSpans.h"
#include "engine/render/SimdPath.h"
#include "engine/render/SpanKernels.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::SimdPath;
using namespace engine::detail;

// Runs the kernels of one path, chosen by the test parameter, on seeded random input and compares
// the results exactly. Fused kernels, which sample, tint and blend in one call, are held against
// the same work done in stages. The separate loops are held against integer formulas written out
// here, so the portable path, which serves as the reference elsewhere, is checked on its own too.
// Each test seeds its own generator, so a failing case comes back on the next run.
constexpr Fixed kOne = Fixed{1} << kFixedShift;

// Keeps each colour channel at or below alpha, as premultiplied pixels need; alpha 0 therefore
// gives a pixel of 0. Red sits in the lowest byte and alpha in the highest: red 1 with alpha 2
// gives 0x02000001.
std::uint32_t randomPremultiplied(std::mt19937& random) {
    const std::uint32_t a = random() % 256;
    const std::uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0, b = a ? random() % (a + 1) : 0;
    return r | g << 8 | b << 16 | a << 24;
}

struct SpanCase {
    int width, height, count;
    // Start position in texels and step per target pixel, as fixed point with kFixedShift fraction
    // bits. The kernels get 0 for the step in t, so a span stays on one t.
    Fixed s, t, ds;
    Color4B color;
    BlendFunc blend;
    bool masked;
    // A masked pixel is drawn where (stencil & mask) == ref and left alone elsewhere.
    std::uint8_t mask, ref;

    // Shows s, t and ds in texels instead of raw fixed point. The blend, mask and ref are not
    // printed; the case number is what leads back to them.
    std::string describe() const {
        return "texture " + std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(count) +
               " pixels, s " + std::to_string(double(s) / kOne) + " t " + std::to_string(double(t) / kOne) +
               " ds " + std::to_string(double(ds) / kOne) + ", colour " + std::to_string(color.r) + "," +
               std::to_string(color.g) + "," + std::to_string(color.b) + "," + std::to_string(color.a) +
               (masked ? ", masked" : "");
    }
};

// Draws the fields in a fixed order from the shared generator. Adding, dropping or reordering a
// draw changes every later case of the tests that use it.
SpanCase randomCase(std::mt19937& random) {
    const double scales[] = {1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 4.3, 7.9, 0.9, 0.5};
    const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::straight(), BlendFunc::erase()};
    SpanCase c{};
    c.width = 2 + static_cast<int>(random() % 60);
    c.height = 2 + static_cast<int>(random() % 20);
    // Mostly spans like a sprite's row, sometimes one across the whole screen or a few pixels.
    const int kind = static_cast<int>(random() % 10);
    // Kind 0 gives 1 to 8 pixels, kind 1 gives 1300 to 2047, and the other eight kinds give 8 to
    // 307.
    c.count = kind == 0 ? 1 + static_cast<int>(random() % 8) : kind == 1 ? 1300 + static_cast<int>(random() % 748)
                                                                          : 8 + static_cast<int>(random() % 300);
    const double scale = scales[random() % std::size(scales)];
    // The step is the inverse of the scale: 2.0 moves half a texel per pixel, 0.5 moves two, and a
    // negative step mirrors. The small random addition keeps the steps from being only tidy
    // fractions.
    c.ds = static_cast<Fixed>((random() % 2 ? -1.0 : 1.0) * kOne / scale) + static_cast<Fixed>(random() % 1024);
    // Starts up to 3 texels outside either edge, so sampling has to clamp: a width of 10 gives s
    // from -3 to just under 13. The next line does the same for t with 2 texels.
    c.s = static_cast<Fixed>((static_cast<double>(random() % 100000) / 100000.0 * (c.width + 6) - 3) * kOne);
    c.t = static_cast<Fixed>((static_cast<double>(random() % 100000) / 100000.0 * (c.height + 4) - 2) * kOne);
    const bool tinted = random() % 2;
    c.color = tinted ? Color4B{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                               static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())}
                     : Color4B{255, 255, 255, 255};
    c.blend = blends[random() % std::size(blends)];
    c.masked = random() % 2;
    c.mask = static_cast<std::uint8_t>(1u << (random() % 8));
    // The mask is a single bit, so with random stencil bytes about half the pixels pass, whether
    // ref asks for the bit set or clear.
    c.ref = random() % 2 ? c.mask : 0;
    return c;
}

// Sources in runs of one kind, as a canvas has them, so that blend loops which skip or copy whole
// groups of pixels meet uniform groups, mixed ones and groups that only look skippable.
enum class SourceKind { Premultiplied, Straight, Transparent, ColourWithoutAlpha, Opaque };

std::uint32_t sourceOfKind(SourceKind kind, std::mt19937& random) {
    switch (kind) {
        case SourceKind::Premultiplied:
            return randomPremultiplied(random);
        case SourceKind::Straight:  // a colour above its alpha must saturate, not wrap
            return static_cast<std::uint32_t>(random());
        case SourceKind::Transparent:
            return 0;
        case SourceKind::ColourWithoutAlpha:  // Over still adds the colour
            return static_cast<std::uint32_t>(random()) & 0xffffffu;
        case SourceKind::Opaque:
            return static_cast<std::uint32_t>(random()) | 0xff000000u;
    }
    // Reached only by a value outside the enumerators; each case above returns.
    return 0;
}

// `count` pixels in runs of one kind (1 to 12 long).
std::vector<std::uint32_t> pixelsInRuns(int count, std::mt19937& random) {
    std::vector<std::uint32_t> pixels(count);
    for (int i = 0; i < count;) {
        // The 5 is the number of SourceKind enumerators. A new kind needs it raised here and in
        // the loop of the solid colour test, or it is never drawn.
        const auto kind = static_cast<SourceKind>(random() % 5);
        // The end is drawn once per run, while i carries on from the run before. Each run takes at
        // least one pixel, so the outer loop ends, and min() keeps the last one inside: with count
        // 5, i 3 and a draw of 9, the end is 5, not 13.
        for (int end = std::min(count, i + 1 + static_cast<int>(random() % 12)); i < end; ++i) {
            pixels[i] = sourceOfKind(kind, random);
        }
    }
    return pixels;
}

// Whatever is neither premultiplied nor straight counts as Erase, so a further blend in randomCase
// needs its own branch here.
FusedBlend fusedBlendOf(BlendFunc blend) {
    return blend == BlendFunc::premultiplied() ? FusedBlend::Over
           : blend == BlendFunc::straight()    ? FusedBlend::Alpha
                                               : FusedBlend::Erase;
}

// Runs the path's fused kernel for one random case and the reference on a copy of the same target.
void expectFusedMatchesReference(const SpanKernels& kernels, const SpanCase& c, FusedWalk walk,
                                 std::mt19937& random) {
    // Texels in runs, so that spans meet transparent and opaque stretches as sprites have them.
    const std::vector<std::uint32_t> texels = pixelsInRuns(c.width * c.height, random);
    std::vector<std::uint32_t> target(c.count);
    for (std::uint32_t& pixel : target) pixel = randomPremultiplied(random);
    std::vector<std::uint8_t> stencil(c.count);
    for (std::uint8_t& byte : stencil) byte = static_cast<std::uint8_t>(random());
    const TexelSource texture{texels.data(), c.width, c.height};
    // Opaque white leaves a pixel unchanged, so it selects the kernel without a tint. The
    // reference below follows the same flag.
    const bool modulated = c.color != Color4B{255, 255, 255, 255};

    // Copied before either side draws, so both start from the same pixels.
    std::vector<std::uint32_t> expected = target;
    std::vector<std::uint32_t> sampled(c.count);
    fetchBilinear(texture, c.s, c.t, c.ds, 0, sampled.data(), c.count);
    const SpanKernels& reference = portableSpanKernels();
    // The blend tables are indexed by the enumerator's value.
    const int blend = static_cast<int>(fusedBlendOf(c.blend));
    if (modulated) reference.modulate(sampled.data(), c.count, c.color);
    if (c.masked) {
        reference.blendMasked[blend](sampled.data(), expected.data(), c.count, stencil.data(), c.mask, c.ref);
    } else {
        reference.blend[blend](sampled.data(), expected.data(), c.count);
    }

    // One entry per target pixel, worked out from s and ds ahead of the draw for the walks that
    // read their columns from a table.
    std::vector<ColumnSample> columns(c.count);
    buildColumns(c.s, c.ds, c.width, columns.data(), c.count);
    const FusedSpan fused = kernels.fused(fusedBlendOf(c.blend), modulated, c.masked, walk);
    ASSERT_NE(fused, nullptr);
    // The comparison leans on the order in which FusedWalk declares its values: those before
    // Columns get null instead of the table. Reordering the enum would hand the table to the wrong
    // walks.
    fused(texture, c.s, c.t, c.ds, 0, c.color, target.data(), c.count, c.masked ? stencil.data() : nullptr, c.mask,
          c.ref, walk >= FusedWalk::Columns ? columns.data() : nullptr);
    for (int i = 0; i < c.count; ++i) {
        ASSERT_EQ(target[i], expected[i]) << c.describe() << ", pixel " << i;
    }
}

// Each test body runs once for every path in the list at the end, and asks for that path's kernels
// here.
class SpanKernelTest : public testing::TestWithParam<SimdPath> {
protected:
    const SpanKernels& kernels() const { return spanKernelsFor(GetParam()); }
};

TEST_P(SpanKernelTest, FusedKernelsMatchTheStagedPathByteForByte) {
    std::mt19937 random(20261223);
    for (FusedWalk walk : {FusedWalk::MagnifiedColumns, FusedWalk::Columns, FusedWalk::FixedRow, FusedWalk::Free}) {
        for (int i = 0; i < 1500; ++i) {
            const SpanCase c = randomCase(random);
            SCOPED_TRACE("walk " + std::to_string(static_cast<int>(walk)) + ", case " + std::to_string(i));
            expectFusedMatchesReference(kernels(), c, walk, random);
            // A failed ASSERT in the helper returns from the helper alone, so without this check
            // the loop would go on through the remaining cases.
            if (HasFatalFailure()) return;
        }
    }
}

// The portable kernel without a table sets the expected result. When the path under test is the
// portable one, this compares its two ways of finding columns.
TEST_P(SpanKernelTest, StencilWritesFromAColumnTableMatchThePerPixelWalk) {
    std::mt19937 random(4177);
    for (int i = 0; i < 3000; ++i) {
        SpanCase c = randomCase(random);
        // Runs from -1 to 255, hence the signed type: -1 lies below every possible alpha, and 255
        // is one that no alpha exceeds.
        const std::int16_t threshold = static_cast<std::int16_t>(static_cast<int>(random() % 257) - 1);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.width) * c.height);
        for (std::uint32_t& texel : texels) texel = randomPremultiplied(random);
        std::vector<std::uint8_t> expected(c.count);
        // The mask bit starts clear, so a set bit in the result was written by the kernel. The
        // other bits are random, so a stray change to them shows in the comparison.
        for (std::uint8_t& byte : expected) byte = static_cast<std::uint8_t>(random() & ~c.mask);
        std::vector<std::uint8_t> plane = expected;
        const TexelSource texture{texels.data(), c.width, c.height};

        portableSpanKernels().writeStencilBilinear(texture, c.s, c.t, c.ds, 0, c.color.a, expected.data(), c.count,
                                                   c.mask, threshold, nullptr);
        std::vector<ColumnSample> columns(c.count);
        buildColumns(c.s, c.ds, c.width, columns.data(), c.count);
        kernels().writeStencilBilinear(texture, c.s, c.t, c.ds, 0, c.color.a, plane.data(), c.count, c.mask,
                                       threshold, columns.data());
        ASSERT_EQ(plane, expected) << c.describe() << ", threshold " << threshold << ", case " << i;
    }
}

// round(x / 255) and the three blends as their formulas say, channel by channel.
std::uint32_t channel(std::uint32_t pixel, int c) { return (pixel >> (8 * c)) & 0xffu; }
// Rounds to nearest: 127 gives 254 / 255 = 0 and 128 gives 255 / 255 = 1. An exact half cannot
// occur, since 255 is odd.
std::uint32_t divide255(std::uint32_t x) { return (x + 127) / 255; }

// Alpha goes through the same formula as the colours. Over adds the source unscaled and so must
// cap: source 200 with alpha 100 on 255 is 200 + 155 = 355, kept at 255. Alpha weights the source
// by its own alpha, so alpha 128 on an empty pixel leaves 16384 / 255, rounded to 64, in the alpha
// channel.
std::uint32_t blendByFormula(FusedBlend blend, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t alpha = s >> 24;
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t sc = channel(s, c), dc = channel(d, c);
        std::uint32_t v = 0;
        if (blend == FusedBlend::Over) v = std::min<std::uint32_t>(255, sc + divide255(dc * (255 - alpha)));
        if (blend == FusedBlend::Alpha) v = divide255(sc * alpha + dc * (255 - alpha));
        if (blend == FusedBlend::Erase) v = divide255(dc * (255 - alpha));
        out |= v << (8 * c);
    }
    return out;
}

TEST_P(SpanKernelTest, LaneLoopsFollowTheBlendAndColourFormulas) {
    std::mt19937 random(99);
    // Lengths around the vector widths, so every loop's tail is exercised too.
    for (int count : {1, 3, 4, 7, 8, 15, 16, 17, 33, 100, 257, 1000}) {
        const std::vector<std::uint32_t> src = pixelsInRuns(count, random);
        std::vector<std::uint32_t> dst(count);
        std::vector<std::uint8_t> stencil(count);
        for (int i = 0; i < count;) {
            // Stencil runs that pass, fail or mix.
            const int stencilRun = static_cast<int>(random() % 3);
            for (int end = std::min(count, i + 1 + static_cast<int>(random() % 12)); i < end; ++i) {
                dst[i] = randomPremultiplied(random);
                const auto byte = static_cast<std::uint8_t>(random());
                // The test below is (byte & 0x14) == 0x04, so bit 0x04 must be set and 0x10 clear.
                // The first kind of run forces both, the second clears 0x04 and always fails, and
                // the third leaves it to chance, passing about one byte in four.
                stencil[i] = stencilRun == 0 ? (byte & ~0x14) | 0x04 : stencilRun == 1 ? byte & ~0x04 : byte;
            }
        }
        for (FusedBlend blend : {FusedBlend::Over, FusedBlend::Alpha, FusedBlend::Erase}) {
            // Each blend starts again from the untouched dst, which is also what the formula reads
            // afterwards.
            std::vector<std::uint32_t> plain = dst, masked = dst;
            kernels().blend[static_cast<int>(blend)](src.data(), plain.data(), count);
            kernels().blendMasked[static_cast<int>(blend)](src.data(), masked.data(), count, stencil.data(), 0x14,
                                                           0x04);
            for (int i = 0; i < count; ++i) {
                const std::uint32_t blended = blendByFormula(blend, src[i], dst[i]);
                ASSERT_EQ(plain[i], blended) << "blend " << static_cast<int>(blend) << ", pixel " << i << " of " << count;
                // Pixels that fail the stencil must keep their old value, even where a kernel
                // handles them in a group with passing ones.
                ASSERT_EQ(masked[i], (stencil[i] & 0x14) == 0x04 ? blended : dst[i]) << "masked, pixel " << i;
            }
        }
        const Color4B tint{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                           static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
        // The kernel tints in place, so it gets a copy and src stays available for the formula.
        std::vector<std::uint32_t> tinted = src;
        kernels().modulate(tinted.data(), count, tint);
        std::vector<std::uint8_t> marks = stencil;
        kernels().writeStencil(src.data(), marks.data(), count, 0x20, 100);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t factors[4] = {tint.r, tint.g, tint.b, tint.a};
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(channel(tinted[i], c), divide255(channel(src[i], c) * factors[c])) << "pixel " << i;
            }
            // The comparison is strict: alpha 101 sets the 0x20 bit and alpha 100 does not. A
            // pixel at or below the threshold keeps the bit it had, as marks are added and not
            // cleared.
            ASSERT_EQ(marks[i], stencil[i] | ((src[i] >> 24) > 100 ? 0x20 : 0)) << "pixel " << i;
        }
    }
}

TEST_P(SpanKernelTest, SolidColourBlendsFollowTheBlendFormulas) {
    // A path may leave this table empty. Only the first entry is looked at, so a path has to fill
    // all three or none.
    if (!kernels().blendSolid[0]) GTEST_SKIP() << "this path blends solid colours as spans of copies";
    std::mt19937 random(2027);
    for (FusedBlend blend : {FusedBlend::Over, FusedBlend::Alpha, FusedBlend::Erase}) {
        // Counts through the SourceKind values, so each blend meets a transparent, an opaque and a
        // colour-without-alpha fill as well as the random ones.
        for (int kind = 0; kind < 5; ++kind) {
            for (int count : {1, 3, 4, 5, 17, 100, 1000}) {
                const std::uint32_t colour = sourceOfKind(static_cast<SourceKind>(kind), random);
                std::vector<std::uint32_t> dst(count);
                std::vector<std::uint8_t> stencil(count);
                for (int i = 0; i < count; ++i) {
                    dst[i] = randomPremultiplied(random);
                    stencil[i] = static_cast<std::uint8_t>(random());
                }
                std::vector<std::uint32_t> plain = dst, masked = dst;
                // A null stencil asks for the unmasked fill; the same function draws both forms.
                kernels().blendSolid[static_cast<int>(blend)](colour, plain.data(), count, nullptr, 0, 0);
                kernels().blendSolid[static_cast<int>(blend)](colour, masked.data(), count, stencil.data(), 0x14, 0x04);
                for (int i = 0; i < count; ++i) {
                    const std::uint32_t blended = blendByFormula(blend, colour, dst[i]);
                    ASSERT_EQ(plain[i], blended) << "blend " << static_cast<int>(blend) << ", colour " << colour
                                                 << ", pixel " << i << " of " << count;
                    ASSERT_EQ(masked[i], (stencil[i] & 0x14) == 0x04 ? blended : dst[i]) << "masked, pixel " << i;
                }
            }
        }
    }
}

// Taking the list from the engine means kernels are requested only for paths this machine can run.
// The path's name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryPathOfThisMachine, SpanKernelTest, testing::ValuesIn(engine::availableSimdPaths()),
                         [](const testing::TestParamInfo<SimdPath>& info) {
                             return std::string(engine::simdPathName(info.param));
                         });

}  // namespace
