// SceneFrames: a scene's frame cost in its heaviest state (the child's input, the director's frame
// step with the scene's updates and actions, the visit and the CpuBackend executing the screen's
// draw list), then the last frame's draw list replayed by pixman and by the CpuBackend alone, with
// the pictures compared. Prints one result line.
#pragma once

#include "SceneStates.h"

namespace scenebench {

struct FrameRun {
    int frames = 1200;       // timed frames of the scene
    int replays = 300;       // timed replays of the draw list, per side
    bool drawCosts = false;  // also time the list draw by draw and name the heaviest
};

// Exit status: 0 measured, 1 the scene could not be brought into its state.
int runSceneFrames(const SceneState& state, const FrameRun& run);

}  // namespace scenebench
