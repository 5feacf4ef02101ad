// StartUp: the time from the application delegate's launch to the first frame the screen renderer
// draws of the guided-drawing picture list (FollowSelectScene), the game's first scene, in a fresh
// process with the host's set-up done (assets, writable directory, settings, silent audio). Prints
// one result line.
#pragma once

namespace scenebench {

int runStartUp();

}  // namespace scenebench
