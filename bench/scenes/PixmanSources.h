// PixmanSources: the pixman images a replayed draw list reads from, made once and kept.
//
// A draw reads a rectangle of a texture (a sprite frame, a skeleton region, a whole render
// texture) or a solid colour. Where the draw needs nothing but the texels, the pixman image wraps
// the texture's own memory (a sub-rectangle through the stride; a texture shown upside down, as a
// render texture is, through a negative stride, so the draw needs no flip transform). Where the
// draw's colour tints the texels, or its blend function multiplies by the source alpha, pixman
// cannot express it exactly in one composite, so the texels are prepared once per texture,
// rectangle and colour and the copy is cached: pixman then only composites, which leans its way
// (our renderer pays the tint on every draw of every frame). Stencil writes read an a8 image of
// the texels' alpha already compared with the clip's threshold.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Texture2D;
}

namespace scenebench {

// How the texels are turned into the source pixman composites.
enum class SourcePrep : std::uint8_t {
    AsIs,              // the draw's colour only (OVER, OUT_REVERSE, SRC, ADD)
    TimesAlphaColour,  // R, G, B also times the source alpha (straight alpha drawn with OVER)
    TimesAlphaAll,     // every channel times the source alpha (additive drawn with ADD)
    StencilMask,       // a8: 255 where the tinted alpha exceeds the threshold, else 0
};

struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;  // texture memory rows, row y first
    bool upsideDown = false;                  // the view's row 0 is memory row y + height - 1
};

class PixmanSources {
public:
    // pixman sees our R, G, B, A bytes as `format` (a8b8g8r8, their true order, or a8r8g8b8,
    // which swaps R and B in pixman's eyes only; the operators treat colour channels alike).
    explicit PixmanSources(pixman_format_code_t format) : format_(format) {}
    ~PixmanSources();
    PixmanSources(const PixmanSources&) = delete;
    PixmanSources& operator=(const PixmanSources&) = delete;

    // The image of `rect` of the texture as `prep` wants it (threshold: StencilMask only).
    pixman_image_t* texels(const engine::Texture2D* texture, TexelRect rect, engine::Color4B colour,
                           SourcePrep prep, int threshold);
    // A solid colour as `prep` wants it; nullptr for a stencil mask that marks nothing.
    pixman_image_t* solid(engine::Color4B colour, SourcePrep prep, int threshold);

    int imagesMade() const { return static_cast<int>(images_.size()); }
    int copiesMade() const { return copies_; }

private:
    using Key = std::tuple<const engine::Texture2D*, int, int, int, int, bool, std::uint32_t, int, int>;
    pixman_format_code_t format_;
    std::map<Key, pixman_image_t*> images_;
    std::vector<std::unique_ptr<std::uint32_t[]>> buffers_;
    int copies_ = 0;
};

// The 32-bit word of a colour, R in the low byte, as the texels hold it.
std::uint32_t wordOf(engine::Color4B colour);

}  // namespace scenebench
