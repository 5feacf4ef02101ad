// GlesBackend: the render backend contract on OpenGL ES 2.0, for devices with a GPU.
//
// It draws with the context current on the calling thread (a window's, or HeadlessGlContext's)
// and gives the pixels the CPU backend gives, within 2 levels a channel, except on pixels whose
// centre lies on a polygon's edge or whose stencil alpha lies at the threshold, where the two
// rasterisers may decide differently (docs/rendering.md).
//
// A list becomes one vertex buffer and as few draw calls as its state allows: a new call starts
// only where the texture, the blend function or the stencil state changes. Textures are uploaded
// once and updated in place; a render target is a framebuffer object over its colour texture
// with a stencil attachment, and the pixels a list changes are read back into the target's
// texels, which stay what the game reads, saves and writes (GlTextures).
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/gles/DrawProgram.h"
#include "engine/gles/GlTextures.h"
#include "engine/render/RenderBackend.h"

namespace engine::gles {

class GlesBackend : public RenderBackend {
public:
    // Needs a current OpenGL ES 2 context; it must stay current (on this thread) for the
    // backend's lifetime, destruction included.
    GlesBackend();
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target) override;
    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) override;
    // execute() in its two halves, for measuring them apart: the draws issued (GL may still be
    // drawing them when it returns), giving the pixels the list can change; then their read-back.
    PixelRect submit(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip);
    void readBack(RenderTarget& target, PixelRect changed);

    // False when the shaders did not build (then every list draws nothing and logs why once).
    bool ready() const { return colour_.id != 0 && stencil_.id != 0; }
    // The rasteriser's sub-pixel precision: vertices are snapped to 1 / 2^bits of a pixel, so a
    // pixel whose centre lies that close to an edge may be decided otherwise than on the CPU.
    int subpixelBits() const { return subpixelBits_; }
    // Draw calls of the last list, and the texels moved between GL and the engine so far.
    int lastDrawCalls() const { return lastDrawCalls_; }
    const GlTextures& textures() const { return textures_; }
    // Shows a frame drawn by this backend in the current context's window (framebuffer 0), scaled
    // bilinearly into the rectangle (x, y, width, height; window pixels, origin bottom-left) with
    // black around it. The caller swaps the buffers.
    void presentFrame(const RenderTarget& frame, int x, int y, int width, int height, int windowWidth,
                      int windowHeight);

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    void appendVertices(const DrawCommand& command);
    void setUpState(const RenderTarget& target, PixelRect clip);
    void bindVertexLayout();
    // `copies`: the run maps pixels one-to-one onto texel centres and is fetched nearest.
    void drawRange(const DrawCommand& first, bool copies, int firstVertex, int vertexCount, bool stencilPlane);

    DrawProgram colour_;   // draws that write colour
    DrawProgram stencil_;  // draws that write the stencil plane
    GLuint buffer_ = 0;
    GlTextures textures_;
    std::vector<Vertex> vertices_;
    std::vector<int> firstVertexOf_;  // per command; -1 for those that draw nothing
    std::vector<bool> copies_;        // per command: see drawRange
    int lastDrawCalls_ = 0;
    int subpixelBits_ = 0;
    bool warnedBroken_ = false;
};

}  // namespace engine::gles
