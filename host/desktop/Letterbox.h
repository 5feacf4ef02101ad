// Where the game's frame goes in the window: scaled by one factor in x and y so nothing is
// distorted, centred, with bars (letterbox above and below, pillarbox left and right) filling the
// rest. Touches go back through the same mapping, and a touch that starts on a bar is nobody's.
#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace qzhost {

// A rectangle of window pixels, origin top-left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// The largest rectangle of the frame's shape that fits the window, centred.
Viewport fitUniformly(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// A window point (origin top-left, y down) in design points (origin bottom-left, y up), wherever
// it is: a finger that went down on the picture and slides onto a bar is still followed.
engine::Vec2 windowToDesign(const Viewport& viewport, engine::Size design, float x, float y);

// The same for a touch that begins there: none when the point is on a bar.
std::optional<engine::Vec2> touchStartToDesign(const Viewport& viewport, engine::Size design, float x,
                                               float y);

}  // namespace qzhost
