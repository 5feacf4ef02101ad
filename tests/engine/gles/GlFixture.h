// A headless OpenGL ES context for the GL backend tests (Mesa's surfaceless EGL, llvmpipe on a
// machine without a GPU), made once per test program, with the backend and its CPU-checking
// wrapper, and a fresh engine for each test; and the textures the scenes draw with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/gles/ComparingBackend.h"
#include "engine/gles/GlesBackend.h"
#include "engine/gles/HeadlessGlContext.h"
#include "engine/nodes/Node.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineSandbox.h"

namespace gltest {

using engine::Color4B;

class GlTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    static void SetUpTestSuite() {
        std::string error;
        context_ = engine::gles::HeadlessGlContext::create(error).release();
        if (!context_) {
            contextError_ = new std::string(error);
            return;
        }
        gles_ = new engine::gles::GlesBackend();
        comparing_ = new engine::gles::ComparingBackend(*gles_);
    }
    static void TearDownTestSuite() {
        delete comparing_;
        delete gles_;
        delete context_;
        comparing_ = nullptr, gles_ = nullptr, context_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no OpenGL ES context: " << *contextError_;
        ASSERT_TRUE(gles_->ready());
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        comparing_->resetDifferences();
    }
    void TearDown() override {
        engine::setActiveRenderBackend(nullptr);
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static engine::gles::GlesBackend& gles() { return *gles_; }
    static engine::gles::ComparingBackend& comparing() { return *comparing_; }

    static inline engine::gles::HeadlessGlContext* context_ = nullptr;
    static inline std::string* contextError_ = nullptr;
    static inline engine::gles::GlesBackend* gles_ = nullptr;
    static inline engine::gles::ComparingBackend* comparing_ = nullptr;
};

inline Color4B premultiplied(int r, int g, int b, int a) {
    auto times = [a](int c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
    return {times(r), times(g), times(b), static_cast<std::uint8_t>(a)};
}

// A texture of size × size texels from at(x, row), premultiplied.
template <class At>
engine::RefPtr<engine::Texture2D> makeTexture(int width, int height, At at) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = at(x, row);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return engine::Texture2D::createWithData(rgba.data(), width, height, true);
}

// A soft disc: opaque in the middle, alpha falling to zero at the rim, colours across it.
inline engine::RefPtr<engine::Texture2D> softDisc(int size = 32) {
    return makeTexture(size, size, [size](int x, int row) {
        const double r = std::hypot(x + 0.5 - size / 2.0, row + 0.5 - size / 2.0) / (size / 2.0);
        const int a = static_cast<int>(std::lround(255 * std::clamp(1.3 - 1.3 * r, 0.0, 1.0)));
        return premultiplied(40 + x * 200 / size, 230 - row * 180 / size, 120, a);
    });
}

// Opaque, a distinct colour per texel, so a misplaced texel shows.
inline engine::RefPtr<engine::Texture2D> signature(int width = 24, int height = 16) {
    return makeTexture(width, height, [](int x, int row) {
        return Color4B{static_cast<std::uint8_t>(x * 9 + 3), static_cast<std::uint8_t>(row * 13 + 5),
                       static_cast<std::uint8_t>((x * 17 + row * 29) & 0xff), 255};
    });
}

}  // namespace gltest
