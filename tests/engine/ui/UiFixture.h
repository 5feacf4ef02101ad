// Shared set-up for the widget and layout tests: an assets root of the test's own with small PNG
// and layout fixtures written on demand, a running scene for touches, and drawing into a target.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace qztest {

constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kClear{0, 0, 0, 0};

inline std::string describe(engine::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

class UiTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        files().setAssetsRoot(tmp_.path());
        files().setSearchPaths({});
        scene_ = engine::Scene::create();
        engine::Director::instance().runWithScene(scene_);
        engine::Director::instance().runFrames(1);
        ASSERT_TRUE(scene_->isRunning());
    }

    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static engine::FileUtils& files() { return engine::FileUtils::instance(); }

    // Fixture files go under the test's assets root; missing folders are made.
    std::string fixturePath(const std::string& name) const {
        const std::string path = tmp_.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }
    void writeFile(const std::string& name, const std::string& text) const {
        writeRaw(fixturePath(name), text);
    }

    // A PNG whose pixel (x, y), y counted from the top row, is `paint(x, y)`.
    void writePng(const std::string& name, int width, int height,
                  const std::function<engine::Color4B(int, int)>& paint) const {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color4B c = paint(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        auto* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, false));
        ASSERT_TRUE(image->saveToFile(fixturePath(name)));
        image->release();
    }
    void writeSolidPng(const std::string& name, int width, int height, engine::Color4B color) const {
        writePng(name, width, height, [color](int, int) { return color; });
    }

    // The "LAYOUT: " lines logged since the last call.
    static std::vector<std::string> takeLayoutLines() {
        std::vector<std::string> lines;
        for (const std::string& line : engine::capturedLogLines()) {
            if (line.rfind("LAYOUT: ", 0) == 0) lines.push_back(line);
        }
        engine::clearCapturedLog();
        return lines;
    }

    // Draws the node's subtree into a fresh target with a stencil plane, like the screen's.
    engine::RenderTarget& draw(engine::Node* node, int width, int height,
                               engine::Color4B background = kClear) {
        target_ = std::make_unique<engine::RenderTarget>(width, height, true);
        target_->clear(background);
        engine::Renderer renderer;
        node->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), *target_);
        return *target_;
    }
    // (x, y) with y counted from the bottom, of the last draw.
    engine::Color4B pixel(int x, int y) const { return target_->pixelAt(x, y); }

    static void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 1) {
        engine::Director::instance().eventDispatcher().dispatchTouches(phase, {{id, at}});
    }

    TempDir tmp_;
    engine::Scene* scene_ = nullptr;

private:
    std::unique_ptr<engine::RenderTarget> target_;
};

}  // namespace qztest
