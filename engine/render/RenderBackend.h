// RenderBackend: executes a recorded command list into a render target. The CPU backend is the
// one the engine ships; a GPU backend would implement the same contract without any node knowing.
#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class RenderTarget;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the commands in order. Clipping in the list must be balanced (as a Renderer records
    // it); on a target without a stencil plane clipped content is drawn unclipped.
    virtual void execute(const std::vector<DrawCommand>& commands, RenderTarget& target) = 0;
};

}  // namespace engine
