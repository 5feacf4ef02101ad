// The order listeners are served in: front-most node first, fixed priorities around the scene
// graph, and nothing for nodes that are off stage or gone.
#include "EventTestFixture.h"

namespace qztest {
namespace {

using engine::Node;
using engine::TouchPhase;

TEST_F(EventTest, SceneGraphListenersAreServedFrontToBack) {
    Node* a = addNode(scene_, 0);
    Node* aBehind = addNode(a, -1);
    Node* aFront = addNode(a, 0);
    Node* b = addNode(scene_, 0);  // same z as a, arrived later: in front of a
    Node* c = addNode(scene_, -1);
    Node* d = addNode(scene_, 2);
    Node* e = addNode(scene_, 0);
    e->setLocalZOrder(-2);
    // Registered out of order on purpose: registration order must not matter across nodes.
    recordOn(c, "c");
    recordOn(scene_, "scene");
    recordOn(b, "b1");
    recordOn(aFront, "aFront");
    recordOn(e, "e");
    recordOn(a, "a");
    recordOn(d, "d");
    recordOn(aBehind, "aBehind");
    recordOn(b, "b2");  // a second listener on one node comes after the first

    touch(TouchPhase::Began, 1);
    EXPECT_EQ(takeLog(), (Log{"d began 1", "b1 began 1", "b2 began 1", "aFront began 1", "a began 1",
                              "aBehind began 1", "scene began 1", "c began 1", "e began 1"}));
    touch(TouchPhase::Ended, 1);

    // Re-ordering moves the listener with its node.
    d->setLocalZOrder(-3);
    a->setLocalZOrder(1);
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(takeLog(), (Log{"aFront began 2", "a began 2", "aBehind began 2", "b1 began 2", "b2 began 2",
                              "scene began 2", "c began 2", "e began 2", "d began 2"}));
}

TEST_F(EventTest, FixedPrioritiesSurroundTheSceneGraph) {
    Node* back = addNode(scene_);
    Node* front = addNode(scene_);
    dispatcher().addEventListenerWithFixedPriority(recorder("+5"), 5);
    dispatcher().addEventListenerWithFixedPriority(recorder("+1 first"), 1);
    recordOn(back, "back");
    dispatcher().addEventListenerWithFixedPriority(recorder("-1"), -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("+1 second"), 1);
    recordOn(front, "front");
    dispatcher().addEventListenerWithFixedPriority(recorder("-7"), -7);

    touch(TouchPhase::Began, 1);
    EXPECT_EQ(takeLog(), (Log{"-7 began 1", "-1 began 1", "front began 1", "back began 1", "+1 first began 1",
                              "+1 second began 1", "+5 began 1"}));
}

TEST_F(EventTest, ListenersOfNodesOffStageHearNothing) {
    Node* detached = Node::create();  // never added to the scene
    recordOn(detached, "detached");
    Node* parent = addNode(scene_);
    Node* child = addNode(parent);
    recordOn(child, "child");
    engine::Scene* other = engine::Scene::create();  // a scene that is not running
    recordOn(other, "other scene");
    auto* disabled = recordOn(scene_, "disabled");
    disabled->setEnabled(false);

    tap();
    EXPECT_EQ(takeLog(), (Log{"child began 1"}));

    // Taken off stage without clean-up, the node keeps its listener, paused, until it is back.
    parent->retain();
    parent->removeFromParent(false);
    tap();
    EXPECT_TRUE(takeLog().empty());
    scene_->addChild(parent);
    parent->release();
    disabled->setEnabled(true);
    tap();
    EXPECT_EQ(takeLog(), (Log{"child began 1", "disabled began 1"}));

    // Pausing a subtree by hand silences every listener in it.
    dispatcher().pauseEventListenersForTarget(parent, true);
    tap();
    EXPECT_EQ(takeLog(), (Log{"disabled began 1"}));
    dispatcher().resumeEventListenersForTarget(parent, true);
    tap();
    EXPECT_EQ(takeLog(), (Log{"child began 1", "disabled began 1"}));
}

TEST_F(EventTest, ListenersGoWithTheirNode) {
    engine::RefPtr<Node> cleaned = addNode(scene_);  // kept alive: only clean-up removes
    Node* cleanedChild = addNode(cleaned.get());
    engine::RefPtr<engine::EventListener> cleanedListener = recordOn(cleanedChild, "cleaned child");
    Node* destroyed = addNode(scene_);
    engine::RefPtr<engine::EventListener> destroyedListener = recordOn(destroyed, "destroyed");
    engine::AutoreleasePool::instance().drain();

    cleaned->removeFromParent(true);     // clean-up reaches the whole subtree
    destroyed->removeFromParent(false);  // only the parent held it: freed here
    for (const auto* listener : {cleanedListener.get(), destroyedListener.get()}) {
        EXPECT_FALSE(listener->isRegistered());
        EXPECT_EQ(listener->node(), nullptr);
        EXPECT_EQ(listener->referenceCount(), 1u);  // the dispatcher let go
    }
    tap();
    EXPECT_TRUE(takeLog().empty());

    // Back on stage, a cleaned-up node has no listeners to resume.
    scene_->addChild(cleaned.get());
    tap();
    EXPECT_TRUE(takeLog().empty());
}

}  // namespace
}  // namespace qztest
