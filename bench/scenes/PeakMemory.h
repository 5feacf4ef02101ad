// PeakMemory: the peak resident memory of a process that only runs one scene in its measured
// state for a few seconds (or, for "idle", the engine and the pack with an empty scene), read from
// /proc/self/status (VmHWM) and getrusage (ru_maxrss). Run one process per scene, so that no scene
// inherits another's peak. Prints one result line.
#pragma once

#include "SceneStates.h"

namespace scenebench {

// `state` nullptr: the idle baseline. Exit status 1 when the scene could not be brought into its state.
int runPeakMemory(const SceneState* state);

}  // namespace scenebench
