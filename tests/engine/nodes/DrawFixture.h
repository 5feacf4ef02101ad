// Drawing a node into a small target of its own and reading the pixels back, for the label,
// nine-slice and colour layer tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/Director.h"
#include "engine/nodes/Node.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineSandbox.h"

namespace qztest {

// Half-open pixel box [x0, x1) × [y0, y1), y up.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float midX() const { return (x0 + x1) * 0.5f; }
    float midY() const { return (y0 + y1) * 0.5f; }
};

class DrawTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    // Clears a fresh target, draws the node's subtree into it and keeps the recorded commands.
    engine::RenderTarget& draw(engine::Node* node, int width, int height,
                               engine::Color4B background = {0, 0, 0, 0}) {
        target_ = std::make_unique<engine::RenderTarget>(width, height, false);
        target_->clear(background);
        renderer_.clear();
        node->visit(renderer_, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer_.commands(), *target_);
        return *target_;
    }

    const engine::Renderer& renderer() const { return renderer_; }

    // The pixels whose alpha is above `threshold` (text ink on a transparent target).
    PixelBox inkBox(std::uint8_t threshold = 0) const {
        return inkBoxIn(0, 0, target_->width(), target_->height(), threshold);
    }
    PixelBox inkBoxIn(int x0, int y0, int x1, int y1, std::uint8_t threshold = 0) const {
        PixelBox box{x1, y1, x0, y0};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (target_->pixelAt(x, y).a <= threshold) continue;
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y + 1);
            }
        }
        return box;
    }

private:
    engine::Renderer renderer_;
    std::unique_ptr<engine::RenderTarget> target_;
};

inline std::string describe(engine::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace qztest
