// Shared helpers for the renderer tests: textures made from pixel lambdas, pixel packing, and
// drawing a node or a quad into a target through the CPU backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace rendertest {

using engine::Color4B;

// Owns an image the engine handed over (they are given back with release()).
struct ImageRelease {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageRelease>;

inline std::uint32_t pack(Color4B c) {
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}

// width × height RGBA bytes, rows in the order the lambda's y gives them.
inline std::vector<std::uint8_t> pixels(int width, int height,
                                        const std::function<Color4B(int x, int y)>& at) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = at(x, y);
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return out;
}

// A texture whose memory row `row` holds at(x, row). Held by the returned pointer.
inline engine::RefPtr<engine::Texture2D> texture(int width, int height,
                                                 const std::function<Color4B(int x, int row)>& at,
                                                 bool premultiplied = true) {
    return engine::Texture2D::createWithData(pixels(width, height, at).data(), width, height, premultiplied);
}

// A distinct, opaque colour per texel, so any misplaced texel shows.
inline Color4B signature(int x, int y) {
    return {static_cast<std::uint8_t>(x * 7 + 3), static_cast<std::uint8_t>(y * 11 + 5),
            static_cast<std::uint8_t>((x * 13 + y * 17) & 0xff), 255};
}

inline void drawNode(engine::Node* node, engine::RenderTarget& target) {
    engine::Renderer renderer;
    node->visit(renderer, engine::AffineTransform::identity());
    engine::CpuBackend::shared().execute(renderer.commands(), target);
}

// An axis-aligned quad covering [x0, x1] × [y0, y1] showing the whole texture upright
// (texture row 0 at the top).
inline void drawRect(engine::RenderTarget& target, const engine::Texture2D* tex, float x0, float y0, float x1,
                     float y1, Color4B color, engine::BlendFunc blend) {
    engine::Renderer renderer;
    const engine::DrawVertex corners[4] = {
        {{x0, y0}, {0, 1}}, {{x1, y0}, {1, 1}}, {{x1, y1}, {1, 0}}, {{x0, y1}, {0, 0}}};
    renderer.drawQuad(tex, corners, color, blend);
    engine::CpuBackend::shared().execute(renderer.commands(), target);
}

// Points the engine's files at a fresh directory and quietens and captures the log; undoes the
// process-wide state it touched afterwards.
class RenderTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        engine::FileUtils::instance().setAssetsRoot(dir_.path());
        engine::FileUtils::instance().setWritablePath(dir_.path() + "writable/");
        engine::FileUtils::instance().setSearchPaths({});
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }
    // Lines logged so far that start with the tag (e.g. "PNG:").
    static int logged(const std::string& tag) {
        int count = 0;
        for (const std::string& line : engine::capturedLogLines()) count += line.rfind(tag, 0) == 0;
        return count;
    }

    qztest::TempDir dir_;
};

}  // namespace rendertest
