// The engine's value types: 2D vector, size, rectangle, affine transform and colours.
// Points: origin bottom-left, y up. Angles in degrees, clockwise positive, where a node is concerned.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Serves for both points and offsets. AffineTransform treats the two differently: apply for a
// point, applyToVector for an offset.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when lengths are merely compared with each other or with a squared
    // limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The zero vector has no direction and comes back as zero instead of dividing 0 by 0.
    Vec2 normalized() const {
        float len = length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Stored as origin and size, with the far edges derived on demand. A negative size is not
// normalised: with width -5, maxX lies below minX and containsPoint rejects every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Looks for a gap on either axis and reports an overlap when there is none. Touching edges
    // count, so spans 0 to 10 and 10 to 20 intersect.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector lands, (c, d) where the
    // unit y vector lands, and (tx, ty) where the origin lands.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // Scales about the origin. To scale about a pivot p, use translation(p.x, p.y) * scaling(sx,
    // sy) * translation(-p.x, -p.y).
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise rotation by `radians` in the y-up plane.
    static AffineTransform rotation(float radians);

    // (this * o)(p) == this(o(p)): apply `o` first, then this.
    AffineTransform operator*(const AffineTransform& o) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, because moving the plane does not change the offset between two
    // points.
    Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    AffineTransform inverse() const;
    bool operator==(const AffineTransform& o) const {
        // Compares floats exactly, so two transforms reached by different arithmetic may differ in
        // the last bits.
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

struct Color3B {
    // White is the neutral default: mulDiv255(255, v) gives back v, so multiplying by an untouched
    // colour changes nothing.
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(Color3B rgb, std::uint8_t alpha) : r(rgb.r), g(rgb.g), b(rgb.b), a(alpha) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

// round(a · b / 255) for 8-bit operands, exactly: how colours and opacities multiply.
constexpr std::uint8_t mulDiv255(unsigned a, unsigned b) {
    // Replaces the division by 255 with shifts; the 128 does the rounding. For 128 and 128, t is
    // 16512, t >> 8 is 64, and 16576 >> 8 gives 64, the rounded value of 64.25. Both operands must
    // be at most 255.
    unsigned t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

constexpr float kPi = 3.14159265358979323846f;
// Keeps the sign: 90 becomes about 1.571. A node angle is clockwise positive while
// AffineTransform::rotation turns counter-clockwise, so such an angle has to be negated on the
// way.
constexpr float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
constexpr float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

}  // namespace engine
