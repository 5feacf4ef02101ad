// Keys and named events: every live listener hears them, in service order, and a scene's key
// listener goes away with the scene.
#include "EventTestFixture.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/KeyboardListener.h"

namespace qztest {
namespace {

using engine::KeyCode;

// The log is captured by reference and must outlive the listener; the tests pass the fixture's
// log_, and TearDown removes the listeners before that member goes. The name is copied because the
// argument may be a temporary.
engine::KeyboardListener* keyRecorder(Log& log, const std::string& name) {
    auto* listener = engine::KeyboardListener::create();
    listener->onKeyPressed = [&log, name](KeyCode code) {
        log.push_back(name + " pressed " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&log, name](KeyCode code) {
        log.push_back(name + " released " + std::to_string(static_cast<int>(code)));
    };
    return listener;
}

TEST_F(EventTest, TheBackKeyReachesTheRunningSceneOnly) {
    const std::string back = std::to_string(static_cast<int>(KeyCode::Back));
    dispatcher().addEventListenerForNode(keyRecorder(log_, "first scene"), scene_);
    dispatcher().addEventListenerWithFixedPriority(keyRecorder(log_, "fixed"), 1);
    engine::Scene* next = engine::Scene::create();
    // Registered while its scene is not yet running, so it stays silent for the first press and
    // release.
    dispatcher().addEventListenerForNode(keyRecorder(log_, "next scene"), next);

    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(takeLog(), (Log{"first scene pressed " + back, "fixed pressed " + back,
                              "first scene released " + back, "fixed released " + back}));

    engine::Director::instance().replaceScene(next);
    // One frame lets the director carry out the swap. After it the first scene's listener is
    // silent, while the fixed one, tied to no node, goes on hearing keys.
    engine::Director::instance().runFrames(1);
    dispatcher().dispatchKey(KeyCode::Back, true);
    EXPECT_EQ(takeLog(), (Log{"next scene pressed " + back, "fixed pressed " + back}));
}

TEST_F(EventTest, CustomEventsGoByNameWithTheirPayload) {
    int payload = 42;
    // Builds one handler per name. The payload arrives as an untyped pointer, so the cast holds
    // only because this test sends either the address of an int or nothing.
    auto record = [this](const std::string& name) {
        return [this, name](void* data) {
            log_.push_back(name + " " + (data ? std::to_string(*static_cast<int*>(data)) : "null"));
        };
    };
    // Registered first but heard last: positive fixed priorities follow the scene graph, so "node"
    // comes before "late".
    dispatcher().addEventListenerWithFixedPriority(
        engine::CustomEventListener::create("progress", record("late")), 2);
    dispatcher().addEventListenerForNode(engine::CustomEventListener::create("progress", record("node")),
                                         scene_);
    dispatcher().addEventListenerWithFixedPriority(
        engine::CustomEventListener::create("finished", record("finished")), -1);
    // At priority 1 it would have been heard between "node" and "late"; its absence from the log
    // proves the removal.
    auto* removed = engine::CustomEventListener::create("progress", record("removed"));
    dispatcher().addEventListenerWithFixedPriority(removed, 1);
    dispatcher().removeEventListener(removed);
    dispatcher().removeEventListener(removed);  // a second removal is harmless

    dispatcher().dispatchCustomEvent("progress", &payload);
    // Sent without a payload, so the handler gets null and logs "finished null".
    dispatcher().dispatchCustomEvent("finished");
    dispatcher().dispatchCustomEvent("nobody listens");
    EXPECT_EQ(takeLog(), (Log{"node 42", "late 42", "finished null"}));
}

}  // namespace
}  // namespace qztest
