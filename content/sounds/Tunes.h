// The game's two background tunes: a cheerful one for the home and list screens and a calm waltz
// to draw and colour to.
#pragma once

#include "content/sounds/Tune.h"

namespace content {

Tune homeTune();     // "music/bgm.mp3"
Tune drawingTune();  // "music/bgm2.mp3"

}  // namespace content
