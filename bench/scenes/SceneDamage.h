// SceneDamage: what drawing only the changed parts of the screen saves in a scene, frame by
// frame: each frame as the game draws it (only where it changed) and the same frame's list drawn
// in full, with the child's input and then without it (the scene left alone, where only its own
// animations move: blinking eyes, a bobbing title). Prints one result line.
#pragma once

#include "SceneStates.h"

namespace scenebench {

// Exit status: 0 measured, 1 the scene could not be brought into its state.
int runSceneDamage(const SceneState& state, int frames);

}  // namespace scenebench
