/*
 * Tests the node tree: child order, coordinate conversion, lookup, ownership, enter and exit
 * hooks, scheduling, and cascading opacity and colour. Pure tree and transform checks work on
 * loose nodes, while hooks and updates need a scene run by the Director. Nodes start in an
 * autorelease pool that is drained as frames run, so a node without a parent must be retained
 * before runFrames if it is used afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/EngineSandbox.h"

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

class NodeTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    static void expectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
};

TEST_F(NodeTest, ChildrenSortStablyByZThenArrival) {
    Node* parent = Node::create();
    // The tag is the arrival index. Grouping by z gives 1 and 4 at -1, 2 and 5 at 0, 0 and 3 at 1,
    // with arrival order kept inside each group.
    const int zs[] = {1, -1, 0, 1, -1, 0};
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i) {
        Node* n = Node::create();
        n->setTag(i);
        parent->addChild(n, zs[i]);
        made.push_back(n);
    }
    parent->sortAllChildren();
    std::vector<int> tags;
    for (Node* c : parent->children()) tags.push_back(c->tag());
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 2, 5, 0, 3}));

    made[1]->setLocalZOrder(0);  // re-ordered: joins the end of its new z group
    parent->sortAllChildren();
    tags.clear();
    for (Node* c : parent->children()) tags.push_back(c->tag());
    EXPECT_EQ(tags, (std::vector<int>{4, 2, 5, 1, 0, 3}));
}

TEST_F(NodeTest, TransformsFollowAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise: the child's +y axis points along the parent's +x
    parent->addChild(child);

    // The anchor sits at the position.
    expectNear(child->convertToWorldSpace({5, 10}), {120, 50});
    // The AR form measures from the anchor, so (0, 0) here is (5, 10) above, half of 10 by 20. In
    // the world that is 100 + 10 * 2 = 120 across and 50 up. The parent's scale also turns the
    // one-unit step to (5, 11) into two world units, 120 to 122.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {120, 50});
    // Node +y (up) turns to world +x under a clockwise quarter turn.
    expectNear(child->convertToWorldSpace({5, 11}), {122, 50});
    expectNear(child->convertToNodeSpace({122, 50}), {5, 11});
    expectNear(child->convertToNodeSpaceAR({120, 50}), {0, 0});

    engine::Rect box = child->boundingBox();  // in parent space: 20 wide, 10 tall, centred on (10, 0)
    EXPECT_NEAR(box.minX(), 0.0f, 1e-4f);
    EXPECT_NEAR(box.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 10.0f, 1e-4f);
    EXPECT_NEAR(box.midY(), 0.0f, 1e-4f);
}

TEST_F(NodeTest, FindByTagAndNameAndRemoveWithCleanup) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 7);
    a->addChild(b, 0, "deep");
    EXPECT_EQ(root->getChildByTag(7), a);
    // getChildByName looks at direct children only, and b is a grandchild of root.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), b);

    int fired = 0;
    b->schedule([&](float) { ++fired; }, 0, "tick");
    // Holds b through the removal so that it can still be inspected. The count is read after this,
    // so the drop by one is the parent's reference alone.
    b->retain();
    const unsigned before = b->referenceCount();
    a->removeChild(b, true);  // clean-up drops the timer
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->isScheduled("tick"));
    EXPECT_EQ(b->referenceCount(), before - 1);  // the parent's reference is gone
    b->release();
}

TEST_F(NodeTest, ParentRetainsChildrenAndHooksReachTheSubtree) {
    struct Hooked : Node {
        std::vector<std::string>* log;
        std::string label;
        // Logging before forwarding matters: Node::onEnter and Node::onExit pass the call on to
        // the children, so a parent's entry comes before those of its subtree.
        void onEnter() override { log->push_back(label + "+"); Node::onEnter(); }
        void onExit() override { log->push_back(label + "-"); Node::onExit(); }
    };
    std::vector<std::string> log;
    auto make = [&](const char* label) {
        auto* n = new Hooked();
        n->log = &log;
        n->label = label;
        n->autorelease();
        return n;
    };
    engine::Scene* scene = engine::Scene::create();
    Hooked* outer = make("outer");
    Hooked* inner = make("inner");
    outer->addChild(inner);
    EXPECT_EQ(inner->referenceCount(), 2u);  // creator's autorelease + parent
    // outer has no parent yet, so draining the pool would destroy it, and inner with it. Once the
    // scene has retained it, this reference is given back.
    outer->retain();
    Director::instance().runWithScene(scene);
    Director::instance().runFrames(1);  // drains the pool: only owners keep them now
    EXPECT_EQ(inner->referenceCount(), 1u);
    scene->addChild(outer);  // adding to a running scene enters the whole subtree
    outer->release();
    EXPECT_EQ(log, (std::vector<std::string>{"outer+", "inner+"}));
    EXPECT_TRUE(inner->isRunning());
    outer->removeFromParent();
    EXPECT_EQ(log.back(), "inner-");
}

TEST_F(NodeTest, ScheduledUpdatesWaitUntilTheNodeRuns) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    counter->scheduleUpdate();
    engine::Scene* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    // Needed twice: while the counter has no parent and the pool is drained, and again after
    // removeFromParent drops the scene's reference.
    counter->retain();
    Director::instance().runFrames(5);
    EXPECT_EQ(counter->updates, 0);
    scene->addChild(counter);
    Director::instance().runFrames(5);
    EXPECT_EQ(counter->updates, 5);
    counter->removeFromParent(false);  // exit without clean-up pauses, keeps the schedule
    Director::instance().runFrames(5);
    EXPECT_EQ(counter->updates, 5);
    // Entering again resumes the kept schedule without another scheduleUpdate, so one frame takes
    // the count from 5 to 6.
    scene->addChild(counter);
    Director::instance().runFrames(1);
    EXPECT_EQ(counter->updates, 6);
    counter->release();
}

TEST_F(NodeTest, CascadingOpacityAndColour) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    EXPECT_EQ(child->displayedOpacity(), 255);
    // Switching the cascade on takes effect at once, without setting either opacity again: 255 *
    // 128 / 255 = 128. Before that the parent's value stays its own. Colour multiplies per channel
    // in the same way, so a white child shows the parent's colour.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    parent->setColor({255, 0, 128});
    parent->setCascadeColorEnabled(true);
    child->setColor({255, 255, 255});
    EXPECT_EQ(child->displayedColor(), (engine::Color3B{255, 0, 128}));
}

}  // namespace
