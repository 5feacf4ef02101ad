// The CPU backend's inner loops: each works on one horizontal span of pixels at a time.
//
// Pixels are 32-bit words with R in the low byte (RGBA bytes in memory). Fetchers produce source
// texels for a span; modulate multiplies them by the draw's colour; the blend kernels combine them
// with the target, optionally only where a stencil test passes; writeStencil marks the plane.
// The fused span kernels combine sampling, colour and the three everyday blends for the common case of a
// scaled or rotated sprite, so short spans (brush stamps) pay no per-stage overhead.
// Internal to engine/render.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine::detail {

// Texel coordinates in 32.32 fixed point. For bilinear sampling texel i's centre is at i (the
// half texel already subtracted); for nearest sampling texel i covers [i, i + 1).
using Fixed = std::int64_t;
constexpr int kFixedShift = 32;
// Bilinear weights have 7 bits: 128 steps between neighbouring texels.
constexpr int kWeightBits = 7;

struct TexelSource {
    const std::uint32_t* texels;
    int width;
    int height;
};

// Bilinear sampling along a span, clamping to the texture's edges.
void fetchBilinear(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, std::uint32_t* out,
                   int count);
// Nearest texel, clamped.
void fetchNearest(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, std::uint32_t* out,
                  int count);
// dst[0 … count) = word: clears and opaque solid draws.
void fillSpan(std::uint32_t* dst, int count, std::uint32_t word);

// out[i] = source[-i]: a horizontally mirrored exact copy.
void copyReversed(const std::uint32_t* source, std::uint32_t* out, int count);

// Each channel c becomes round(c · factor / 255).
void modulate(std::uint32_t* pixels, int count, Color4B factors);

// dst = blend(src, dst). With a stencil row, only pixels whose (stencil & mask) == ref change.
void blendSpan(BlendFunc blend, const std::uint32_t* src, std::uint32_t* dst, int count,
               const std::uint8_t* stencil, std::uint8_t mask, std::uint8_t ref);

// blendSpan's loops for one blend on the active path, found once for a draw; both null for blends
// other than the three everyday ones (blendSpan serves those).
struct BlendLoops {
    void (*plain)(const std::uint32_t* src, std::uint32_t* dst, int count) = nullptr;
    void (*masked)(const std::uint32_t* src, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                   std::uint8_t mask, std::uint8_t ref) = nullptr;
};
BlendLoops blendLoopsFor(BlendFunc blend);

// A solid colour blended over a span, where only the pixels whose (stencil & mask) == ref pass
// when a stencil row is given.
using SolidSpan = void (*)(std::uint32_t colour, std::uint32_t* dst, int count, const std::uint8_t* stencil,
                           std::uint8_t mask, std::uint8_t ref);
// The active path's kernel for a solid colour under this blend, or nullptr when it has none (the
// everyday blends on x86); blendSpan of a span of copies of the colour gives the same pixels.
SolidSpan solidSpanFor(BlendFunc blend);

// Horizontal bilinear sampling precomputed per target column, for draws whose s depends on x
// only (axis-aligned): the left texel of the pair and the packed weights (wx << 16 | 128 − wx).
struct ColumnSample {
    std::int32_t index;
    std::int32_t weights;
};
// Requires a texture at least 2 texels wide.
void buildColumns(Fixed s, Fixed ds, int textureWidth, ColumnSample* out, int count);

// fetchBilinear, modulate and blendSpan in one pass. `color` is ignored unless modulating;
// `stencil` is null unless masking; `columns` is null unless the kernel was picked for them.
using FusedSpan = void (*)(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt, Color4B color,
                           std::uint32_t* dst, int count, const std::uint8_t* stencil, std::uint8_t mask,
                           std::uint8_t ref, const ColumnSample* columns);
// How the kernel walks the texture: any direction; t constant along the span (axis-aligned,
// dt == 0); in addition, horizontal samples taken from a column table; or the same for a
// magnified draw (|ds| at most one texel per pixel, so neighbouring pixels share texel pairs).
enum class FusedWalk { Free, FixedRow, Columns, MagnifiedColumns };
// The fused kernel for this case, or nullptr when there is none (other blend functions, textures
// narrower or shorter than 2 texels).
FusedSpan fusedSpanFor(BlendFunc blend, int textureWidth, int textureHeight, bool modulated, bool masked,
                       FusedWalk walk);

// Sets `bit` where the source alpha exceeds `threshold` (everywhere when threshold is negative).
void writeStencil(const std::uint32_t* src, std::uint8_t* stencil, int count, std::uint8_t bit,
                  std::int16_t threshold);
// fetchBilinear, modulate and writeStencil in one pass, on the alpha alone (the same value the
// full sample's alpha would have): a stencil write needs nothing else. Requires a texture at
// least 2 texels wide and high. `columns`, when given, holds the horizontal samples of an
// axis-aligned span (dt == 0), built from the same s and ds.
void writeStencilBilinear(const TexelSource& texture, Fixed s, Fixed t, Fixed ds, Fixed dt,
                          std::uint8_t alpha, std::uint8_t* stencil, int count, std::uint8_t bit,
                          std::int16_t threshold, const ColumnSample* columns = nullptr);

}  // namespace engine::detail
