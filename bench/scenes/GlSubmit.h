// GlSubmit: a scene's last frame on the GL backend: the CPU time the engine thread spends
// submitting the frame's draw list (vertex buffer, state, draw calls), apart from llvmpipe's
// rasterising it (which stands in for a phone's GPU) and from reading the frame back; beside the
// CPU backend executing the same list. Prints one result line.
#pragma once

#include "SceneStates.h"

namespace scenebench {

// Exit status: 0 measured, 1 the scene could not be brought into its state or no GL context.
int runGlSubmit(const SceneState& state, int replays);

}  // namespace scenebench
