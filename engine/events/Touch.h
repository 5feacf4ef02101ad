// Touch input as the dispatcher hands it to listeners. Locations are in design points (origin
// bottom-left, y up); the host converts window coordinates before dispatching.
#pragma once

#include "engine/base/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What the host reports for one finger: its id and where it is now.
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

// One finger from began to ended or cancelled; the dispatcher keeps its history.
struct Touch {
    int id = 0;
    Vec2 location;
    // Where the finger was at the previous event of this touch (its start, for "began").
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 delta() const { return location - previousLocation; }
};

}  // namespace engine
