/*
 * Checks the 2D affine transforms and rectangles on small inputs whose results can be worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

TEST(MathTest, TransformCompositionAppliesRightOperandFirst) {
    // Scaling first gives (2, 3), then the shift gives (12, 3); the reverse order would give (22,
    // 3).
    AffineTransform t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
    Vec2 p = t.apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
}

TEST(MathTest, RotationIsCounterClockwiseInYUpSpace) {
    Vec2 p = AffineTransform::rotation(engine::degreesToRadians(90)).apply(Vec2{1, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(MathTest, InverseUndoesTransform) {
    AffineTransform t = AffineTransform::translation(5, -7) * AffineTransform::rotation(0.7f) *
                        AffineTransform::scaling(2, 0.5f);
    Vec2 p = t.inverse().apply(t.apply(Vec2{3, 4}));
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
}

TEST(MathTest, RectContainsItsEdgesAndBoundsOfRotatedRect) {
    Rect r{0, 0, 10, 20};
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // A quarter turn maps (x, y) to (−y, x), so the rectangle comes to span x from −20 to 0 and y
    // from 0 to 10.
    Rect b = AffineTransform::rotation(engine::degreesToRadians(90)).apply(r);
    EXPECT_NEAR(b.minX(), -20.0f, 1e-5f);
    EXPECT_NEAR(b.maxX(), 0.0f, 1e-5f);
    EXPECT_NEAR(b.size.height, 10.0f, 1e-5f);
    // The second rectangle spans x −5 to −3 and y 5 to 35, so the union runs from (−5, 0) to (10,
    // 35).
    Rect u = r.unionWith(Rect{-5, 5, 2, 30});
    EXPECT_EQ(u, (Rect{-5, 0, 15, 35}));
}

}  // namespace
