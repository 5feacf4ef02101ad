// The draw command list a scene visit produces and a render backend executes.
//
// A draw is a convex polygon in world space (pixels of the target, origin bottom-left, y up):
// either a triangle or a parallelogram given corner by corner around its edge, each corner with a
// texture coordinate (u, v in 0 … 1, v = 0 at texture memory row 0). Texture coordinates are
// interpolated affinely. The colour multiplies every texel channel by channel; a draw without a
// texture is a solid polygon of that colour.
//
// Stencil state travels with each draw: off, write (set a bit of the plane wherever the draw's
// alpha exceeds a threshold; no colour is written) or test (draw only where the plane's bits
// under a mask equal a reference). A restore command clears one bit of the plane again.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class Texture2D;

struct DrawVertex {
    Vec2 position;
    Vec2 texCoord;
};

enum class StencilMode : std::uint8_t { Off, Write, Test };

struct DrawCommand {
    enum class Type : std::uint8_t { Draw, RestoreStencil };

    Type type = Type::Draw;
    std::uint8_t vertexCount = 4;  // 3 or 4
    StencilMode stencil = StencilMode::Off;
    std::uint8_t stencilBit = 0;   // Write: the bit set. RestoreStencil: the bit cleared.
    std::uint8_t stencilMask = 0;  // Test: the bits compared …
    std::uint8_t stencilRef = 0;   // … with these values.
    // Write: the plane is set where the 8-bit alpha exceeds this; -1 writes wherever the draw lands.
    std::int16_t alphaThreshold = -1;
    BlendFunc blend;
    Color4B color;
    const Texture2D* texture = nullptr;
    DrawVertex vertices[4];
};

}  // namespace engine
