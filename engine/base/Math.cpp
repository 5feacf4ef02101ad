/*
 * Computes rectangle unions and affine rotations, products, bounds and inverses, returning new
 * values and leaving the operands alone. Rectangles are worked out as minimum and maximum edges
 * and converted back to origin plus size at the end.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::rotation(float radians) {
    float s = std::sin(radians);
    float co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Any corner can become an extreme: a quarter turn maps the 2 by 1 rectangle at the origin to
    // x from -1 to 0 and y from 0 to 2.
    Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
    Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0, 1), cannot be undone; identity
    // avoids dividing by zero.
    if (det == 0.0f) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
