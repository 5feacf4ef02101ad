// QzUIHelper: the displayed rectangle of a render texture shown at a scale, the edge-inclusive
// hit test, and world points mapped to the texture's pixels.
#include <gtest/gtest.h>

#include "game/core/QzUIHelper.h"
#include "engine/scene/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "tests/support/EngineSandbox.h"

namespace {

using engine::Rect;
using engine::RenderTexture;
using engine::Vec2;

class QzUIHelperTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        // A 100 × 60 texture whose node sits at (30, 40) inside a parent at (200, 100): its origin
        // is at (230, 140) in the world.
        parent_ = engine::Node::create();
        parent_->retain();
        parent_->setPosition(200, 100);
        render_ = RenderTexture::create(100, 60);
        render_->setPosition(30, 40);
        parent_->addChild(render_);
    }
    void TearDown() override {
        parent_->release();
    }
    engine::Node* parent_ = nullptr;
    RenderTexture* render_ = nullptr;
};

TEST_F(QzUIHelperTest, DisplayedRectangleIsCentredOnTheWorldOrigin) {
    const Rect rect = QzUIHelper::getRenderRect(render_, 0.5f);
    EXPECT_FLOAT_EQ(rect.minX(), 230 - 25);
    EXPECT_FLOAT_EQ(rect.minY(), 140 - 15);
    EXPECT_FLOAT_EQ(rect.size.width, 50);
    EXPECT_FLOAT_EQ(rect.size.height, 30);
}

TEST_F(QzUIHelperTest, EdgesCountAsInside) {
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{205, 125}, true},     {{255, 155}, true},     {{205, 155}, true},     {{230, 140}, true},
        {{204.9f, 140}, false}, {{255.1f, 140}, false}, {{230, 124.9f}, false}, {{230, 155.1f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QzUIHelper::renderContainsPoint(render_, c.point, 0.5f), c.inside)
            << c.point.x << "," << c.point.y;
    }
}

TEST_F(QzUIHelperTest, CornersMapToTheTexturesCornerPixels) {
    struct Case {
        Vec2 world;
        Vec2 pixel;
    };
    const Case cases[] = {
        {{205, 125}, {0, 0}}, {{255, 155}, {100, 60}}, {{230, 140}, {50, 30}}, {{215, 150}, {20, 50}}};
    for (const Case& c : cases) {
        const Vec2 pixel = QzUIHelper::scaleToRealPos(render_, c.world, 0.5f);
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-4f);
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-4f);
    }
    // At scale 1 the mapping is a plain shift by half the size.
    const Vec2 unscaled = QzUIHelper::scaleToRealPos(render_, {230, 140}, 1.0f);
    EXPECT_FLOAT_EQ(unscaled.x, 50);
    EXPECT_FLOAT_EQ(unscaled.y, 30);
}

}  // namespace
