// Shared set-up for the dispatcher tests: a running scene, helpers to build nodes, and listeners
// that write what they hear into one log, so a test compares the whole sequence at once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/Scene.h"
#include "tests/support/EngineSandbox.h"

namespace qztest {

class EventTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        scene_ = engine::Scene::create();
        engine::Director::instance().runWithScene(scene_);
        engine::Director::instance().runFrames(1);
        ASSERT_TRUE(scene_->isRunning());
    }

    static engine::EventDispatcher& dispatcher() { return engine::Director::instance().eventDispatcher(); }

    static engine::Node* addNode(engine::Node* parent, int z = 0) {
        engine::Node* node = engine::Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Logs "<name> <phase> <touch id>" for every callback; claims every touch when `claims`.
    engine::TouchOneByOneListener* recorder(const std::string& name, bool claims = false,
                                            bool swallows = false) {
        auto* listener = engine::TouchOneByOneListener::create();
        listener->onBegan = [this, name, claims](const engine::Touch& t) {
            note(name, "began", t);
            return claims;
        };
        listener->onMoved = [this, name](const engine::Touch& t) { note(name, "moved", t); };
        listener->onEnded = [this, name](const engine::Touch& t) { note(name, "ended", t); };
        listener->onCancelled = [this, name](const engine::Touch& t) { note(name, "cancelled", t); };
        listener->setSwallowTouches(swallows);
        return listener;
    }

    engine::TouchOneByOneListener* recordOn(engine::Node* node, const std::string& name, bool claims = false,
                                            bool swallows = false) {
        engine::TouchOneByOneListener* listener = recorder(name, claims, swallows);
        dispatcher().addEventListenerForNode(listener, node);
        return listener;
    }

    static void touch(engine::TouchPhase phase, std::vector<engine::TouchPoint> points) {
        dispatcher().dispatchTouches(phase, points);
    }
    static void touch(engine::TouchPhase phase, int id, engine::Vec2 at = {}) { touch(phase, {{id, at}}); }
    // Began, moved, ended for one finger.
    static void tap(int id = 1) {
        touch(engine::TouchPhase::Began, id, {10, 10});
        touch(engine::TouchPhase::Moved, id, {900, 700});
        touch(engine::TouchPhase::Ended, id, {900, 700});
    }

    void note(const std::string& name, const char* what, const engine::Touch& t) {
        log_.push_back(name + " " + what + " " + std::to_string(t.id));
    }
    // The log since the last call, then cleared.
    std::vector<std::string> takeLog() {
        std::vector<std::string> taken;
        taken.swap(log_);
        return taken;
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

}  // namespace qztest
