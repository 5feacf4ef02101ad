// Linear blending for the property actions. Written as from·(1 − t) + to·t so that t = 0 and
// t = 1 give `from` and `to` exactly, with no rounding left over at the end of a move or fade.
#pragma once

#include "engine/base/Math.h"

namespace engine::detail {

inline float interpolate(float from, float to, double t) {
    return static_cast<float>(from * (1.0 - t) + to * t);
}

inline Vec2 interpolate(Vec2 from, Vec2 to, double t) {
    return {interpolate(from.x, to.x, t), interpolate(from.y, to.y, t)};
}

}  // namespace engine::detail
