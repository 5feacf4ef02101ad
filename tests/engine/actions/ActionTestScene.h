// Shared fixture of the action tests: a running scene to put nodes in, frame stepping and a frame
// counter that callbacks can read while a frame runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/scene/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/EngineSandbox.h"

class ActionTestScene : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        director().runFrames(1);  // the scene enters at the end of its first frame
        markFrame();
    }

    static engine::Director& director() { return engine::Director::instance(); }
    engine::Node* addNode(engine::Vec2 position = {}) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }
    static void frames(int count) { director().runFrames(count); }
    // For moves that add up (several at once): their float sums may round differently.
    static void expectNear(engine::Vec2 actual, engine::Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
    // Frames are numbered from 1 after the last mark; the number of the frame now running.
    void markFrame() { mark_ = director().totalFrames(); }
    int currentFrame() const { return static_cast<int>(director().totalFrames() - mark_) + 1; }

    engine::Scene* scene_ = nullptr;

private:
    std::uint64_t mark_ = 0;
};
