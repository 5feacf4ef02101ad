// Renderer: records the draw commands of one visit of the scene graph (or of a few nodes drawn
// into a render texture) and keeps the clipping state that each recorded draw carries.
//
// It knows nothing of pixels; a RenderBackend executes the list into a target. A Renderer is
// reusable: clear() forgets the commands and keeps the memory, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class Renderer {
public:
    // Nested clipping uses one stencil bit per level.
    static constexpr int kMaxClipDepth = 8;

    // Corners in order around the edge, e.g. bottom-left, bottom-right, top-right, top-left. A quad
    // that is not a parallelogram is recorded as two triangles.
    void drawQuad(const Texture2D* texture, const DrawVertex (&corners)[4], Color4B color, BlendFunc blend);
    void drawTriangle(const Texture2D* texture, const DrawVertex (&corners)[3], Color4B color,
                      BlendFunc blend);

    // --- clipping: beginClipStencil, the stencil's draws, beginClipContent, the clipped draws, endClip.
    // The stencil marks the plane where its alpha exceeds `alphaThreshold` (0 … 1; 1 or more marks
    // wherever it draws). Inverted clipping shows the content outside the marked area.
    void beginClipStencil(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();
    int clipDepth() const { return static_cast<int>(clips_.size()); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Forgets the commands (keeping the memory). Clipping must be closed.
    void clear();

private:
    struct Clip {
        std::int16_t threshold;
        bool inverted;
        bool drawingContent;
    };
    void applyStencilState(DrawCommand& command) const;

    std::vector<DrawCommand> commands_;
    std::vector<Clip> clips_;
};

}  // namespace engine
