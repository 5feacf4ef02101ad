// SceneEntries: the frames around each change of scene as the child makes it: the frame whose
// input asks for the scene (which creates it), the 0.5 s fade and one second more. Prints one
// result line per scene entered, with the slowest frame and where it fell; and, for the gallery
// with a given number of saved free drawings, its slowest frame and the memory it took.
#pragma once

namespace scenebench {

// Home, the picture list, a guided drawing, the colouring list, a colouring picture, free
// drawing, the gallery (with every guided picture saved). Exit status 0, or 1 when a scene did
// not come.
int runSceneEntries();
// The gallery entered with `works` saved free drawings: its slowest frame and its peak memory
// above the process before entering.
int runGalleryGrowth(int works);

}  // namespace scenebench
