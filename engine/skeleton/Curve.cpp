// Easing between key frames, including the Bézier solve.
#include "engine/skeleton/Curve.h"

#include <algorithm>

namespace engine {
namespace {

float cubic(float t, float p1, float p2) {
    float s = 1.0f - t;
    return 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t;
}

}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    return {Type::kBezier, std::clamp(cx1, 0.0f, 1.0f), cy1, std::clamp(cx2, 0.0f, 1.0f), cy2};
}

float Curve::apply(float timeFraction) const {
    switch (type) {
        case Type::kLinear:
            return timeFraction;
        case Type::kStepped:
            return 0.0f;
        case Type::kBezier:
            break;
    }
    // x(t) is monotonic for control x in [0, 1]: bisect for x(t) = fraction; 24 halvings of [0, 1]
    // leave t within 6e-8, far inside what a frame can show.
    float low = 0.0f, high = 1.0f;
    for (int i = 0; i < 24; ++i) {
        float mid = 0.5f * (low + high);
        if (cubic(mid, cx1, cx2) < timeFraction) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return cubic(0.5f * (low + high), cy1, cy2);
}

}  // namespace engine
