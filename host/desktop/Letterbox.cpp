// The window's uniform fit and its inverse for touches.
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace qzhost {

Viewport fitUniformly(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    windowWidth = std::max(1, windowWidth);
    windowHeight = std::max(1, windowHeight);
    const double scale = std::min(static_cast<double>(windowWidth) / std::max(1, frameWidth),
                                  static_cast<double>(windowHeight) / std::max(1, frameHeight));
    Viewport v;
    // The side that fills the window fills it exactly, whatever the rounding of the other.
    v.width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, windowWidth);
    v.height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, windowHeight);
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

engine::Vec2 windowToDesign(const Viewport& viewport, engine::Size design, float x, float y) {
    return {(x - viewport.x) * design.width / viewport.width,
            (viewport.y + viewport.height - y) * design.height / viewport.height};
}

std::optional<engine::Vec2> touchStartToDesign(const Viewport& viewport, engine::Size design, float x,
                                               float y) {
    if (!viewport.contains(x, y)) return std::nullopt;
    return windowToDesign(viewport, design, x, y);
}

}  // namespace qzhost
