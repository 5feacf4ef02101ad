// CpuBackend: executes draw commands into a render target on the CPU.
//
// Semantics (see docs/rendering.md): a pixel is covered when its centre lies inside the polygon
// (left and bottom edges inclusive, so polygons sharing an edge never both cover a pixel); texels
// are sampled bilinearly at texel centres, clamped to the texture's edges, or nearest when the
// texture asks; a draw that maps pixels one-to-one onto texel centres (axis-aligned, scale ±1,
// whole-pixel offset) copies texels exactly; the colour multiplies texels with rounding, then the
// blend function combines source and target per channel with rounding.
//
// The hot paths walk only covered spans of rows clipped to the target and allocate nothing.
#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/StencilMaskCache.h"

namespace engine {

class CpuBackend : public RenderBackend {
public:
    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target) override;
    // The same, changing only the pixels inside `clip`: there they become exactly what executing
    // the whole list gives, so a frame can be redrawn in parts, or in bands on several threads at
    // once (each call keeps to its own rows and its own stencil state).
    // The change of the target's texels is noted on the target's texture (Texture2D::contentVersion)
    // unless the caller noted it already, as a frame drawn in bands does before its threads start.
    enum class Noting { Note, AlreadyNoted };
    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip,
                 Noting noting);
    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) override {
        execute(commands, target, clip, Noting::Note);
    }

    // The backend the engine's own render textures and screen use. Between calls it keeps only
    // the stencil masks of clips that do not move (StencilMaskCache), which change no pixel.
    static CpuBackend& shared();

private:
    StencilMaskCache stencilMasks_;
};

}  // namespace engine
