// A skeleton colour: RGBA as floats in 0 ... 1, so that colour keys interpolate smoothly and
// slot and attachment colours multiply without rounding on the way.
#pragma once

namespace engine {

struct SkeletonColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    SkeletonColor operator*(const SkeletonColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const SkeletonColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    // "RRGGBBAA" (hex digits of either case); false, leaving `out` alone, for anything else.
    static bool fromHex(const char* text, SkeletonColor& out);
};

}  // namespace engine
