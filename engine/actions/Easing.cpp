// The easing curves.
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double easeOut(double t, double rate) { return std::pow(t, 1.0 / rate); }

double bounceOut(double t) {
    // Four parabolas 7.5625·x² (= (2.75 x)²) joined where each touches the next bounce's floor.
    if (t >= 1.0) return 1.0;  // the last segment's formula lands a rounding error away from 1
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double elasticOut(double t, double period) {
    // The sine leaves the ends a little off; the curve is pinned to them exactly.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - period / 4.0) * kTwoPi / period) + 1.0;
}

}  // namespace engine::easing
