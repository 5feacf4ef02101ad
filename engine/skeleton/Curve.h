// How a key frame eases into the next one: linear, stepped (hold until the next key) or a cubic
// Bézier from (0, 0) to (1, 1) with control points (cx1, cy1) and (cx2, cy2).
#pragma once

namespace engine {

struct Curve {
    enum class Type { kLinear, kStepped, kBezier };

    Type type = Type::kLinear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;

    static Curve stepped() { return {Type::kStepped}; }
    // The x of both control points is clamped into [0, 1] so that time never runs backwards.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // Maps the elapsed fraction of the time between two keys to the fraction of the value change.
    float apply(float timeFraction) const;
};

}  // namespace engine
