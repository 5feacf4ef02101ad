// SceneDamage: what drawing only the changed parts of the screen saves in a scene. The scene is
// run four times as long: with the child's input and without (the scene left alone, where only
// its own animations move: blinking eyes, a bobbing title), each once drawn where it changed and
// once drawn in full every frame. Prints one result line.
#pragma once

#include "SceneStates.h"

namespace scenebench {

// Exit status: 0 measured, 1 the scene could not be brought into its state.
int runSceneDamage(const SceneState& state, int frames);

}  // namespace scenebench
