// Listeners added, removed and destroyed from inside callbacks, including nested dispatches.
#include "EventTestFixture.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/KeyboardListener.h"

namespace qztest {
namespace {

using engine::Node;
using engine::Touch;
using engine::TouchPhase;

// Service runs from the highest z down: self (3), killer (2), victim (1), then the scene's own
// listener. Touch 1 would reach victim only after killer has freed its node, so the missing victim
// line shows that a removal already counts in the dispatch under way.
TEST_F(EventTest, RemovalInsideACallbackTakesEffectAtOnce) {
    Node* victimNode = addNode(scene_, 1);
    recordOn(victimNode, "victim");
    Node* killerNode = addNode(scene_, 2);
    auto* killer = recorder("killer");
    killer->onBegan = [this, &victimNode](const Touch& t) {
        note("killer", "began", t);
        // The killer also hears touch 2, so the pointer is captured by reference and cleared after
        // the first removal; a second call would go through a freed node.
        if (victimNode != nullptr) victimNode->removeFromParent();  // only the scene held it: freed
        victimNode = nullptr;
        return false;
    };
    dispatcher().addEventListenerForNode(killer, killerNode);
    auto* self = recorder("self");
    const std::string name = "self";
    self->onBegan = [this, self, name](const Touch& t) {
        dispatcher().removeEventListener(self);
        note(name, "began", t);  // still safe: the listener (and this closure) outlive the dispatch
        return true;             // a claim made while leaving is void
    };
    dispatcher().addEventListenerForNode(self, addNode(scene_, 3));
    recordOn(scene_, "last");
    // Gives up the pool's references, which leaves the scene as the victim node's only owner;
    // without this the removal would detach the node but not free it.
    engine::AutoreleasePool::instance().drain();

    touch(TouchPhase::Began, 1);
    // Leaves no line in the log: self's claim is void and the other listeners returned false, so
    // no listener owns the touch.
    touch(TouchPhase::Moved, 1);
    EXPECT_EQ(takeLog(), (Log{"self began 1", "killer began 1", "last began 1"}));
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(takeLog(), (Log{"killer began 2", "last began 2"}));
}

TEST_F(EventTest, ClearingEverythingInsideATouchCallbackIsSafe) {
    auto* clearer = recorder("clearer", true);
    clearer->onBegan = [this](const Touch& t) {
        note("clearer", "began", t);
        dispatcher().removeAllEventListeners();
        return true;
    };
    dispatcher().addEventListenerForNode(clearer, addNode(scene_, 1));
    recordOn(scene_, "behind", true);
    engine::AutoreleasePool::instance().drain();

    // Two fingers go out in one call. The clearer is on a child node and is served before the
    // scene's listener, so after finger 1 empties the dispatcher, neither "behind" nor finger 2
    // produces a line.
    touch(TouchPhase::Began, {{1, {}}, {2, {}}});
    auto* late = recorder("late", true);
    dispatcher().addEventListenerForNode(late, scene_);
    // Both fingers were forgotten with the listeners; only a fresh touch is heard.
    touch(TouchPhase::Moved, {{1, {}}, {2, {}}});
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(takeLog(), (Log{"clearer began 1", "late began 1"}));
}

TEST_F(EventTest, ListenersAddedInsideACallbackStartWithTheNextDispatch) {
    bool added = false;
    auto* adder = recorder("adder");
    adder->onBegan = [this, &added](const Touch& t) {
        note("adder", "began", t);
        // The adder hears both touches; the flag keeps the second from registering another pair.
        if (!added) {
            added = true;
            dispatcher().addEventListenerWithFixedPriority(recorder("early"), -1);
            recordOn(addNode(scene_, 5), "front");
        }
        return false;
    };
    dispatcher().addEventListenerForNode(adder, addNode(scene_, 1));
    recordOn(scene_, "back");

    touch(TouchPhase::Began, 1);
    EXPECT_EQ(takeLog(), (Log{"adder began 1", "back began 1"}));
    // Now both newcomers take their sorted places: fixed priority -1 ahead of the scene graph,
    // then z 5, z 1 and the scene itself.
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(takeLog(), (Log{"early began 2", "front began 2", "adder began 2", "back began 2"}));
}

TEST_F(EventTest, ANestedDispatchKeepsTheOuterCallerAlive) {
    auto* keys = engine::KeyboardListener::create();
    const std::string name = "keys";
    // The closure reads its captured name after the nested dispatch has removed its own listener,
    // so the listener has to live until the outer key dispatch ends, not just the inner one.
    keys->onKeyPressed = [this, name](engine::KeyCode) {
        dispatcher().dispatchCustomEvent("close");
        log_.push_back(name + " after nested dispatch");
    };
    dispatcher().addEventListenerForNode(keys, scene_);
    dispatcher().addEventListenerWithFixedPriority(
        engine::CustomEventListener::create("close",
                                            [this, keys](void*) {
                                                dispatcher().removeEventListener(keys);
                                                log_.push_back("close");
                                            }),
        1);
    engine::AutoreleasePool::instance().drain();

    dispatcher().dispatchKey(engine::KeyCode::Back, true);
    // The second press finds no key listener, so "close" is not dispatched again and the log holds
    // one pair of lines.
    dispatcher().dispatchKey(engine::KeyCode::Back, true);
    EXPECT_EQ(takeLog(), (Log{"close", "keys after nested dispatch"}));
}

}  // namespace
}  // namespace qztest
