// RenderBackend: executes a recorded command list into a render target. The CPU backend is the
// reference and the default; the OpenGL ES backend (engine/gles) implements the same contract
// without any node knowing. The render textures and the screen draw with the active backend.
#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/PixelRect.h"

namespace engine {

class RenderTarget;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the commands in order. Clipping in the list must be balanced (as a Renderer records
    // it); on a target without a stencil plane clipped content is drawn unclipped.
    virtual void execute(const std::vector<DrawCommand>& commands, RenderTarget& target) = 0;
    // The same, changing only the pixels inside `clip`, which become what the whole list gives.
    virtual void execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) = 0;
};

// The backend render textures and the screen draw with: the current engine's CPU backend unless
// the host installs another (engine thread only; the engine does not own it). nullptr goes back
// to the CPU backend.
RenderBackend& activeRenderBackend();
void setActiveRenderBackend(RenderBackend* backend);

}  // namespace engine
