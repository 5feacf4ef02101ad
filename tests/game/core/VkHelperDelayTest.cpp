// Delayed calls on a node's clock: a tag replaces the pending call with that tag, untagged calls
// all run, cancelling, calls dying with their owner or its scene, and a call re-arming its own tag.
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/Node.h"

namespace {

class VkHelperDelayTest : public toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        owner = engine::Node::create();
        scene->addChild(owner);
    }
    std::function<void()> record(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }

    engine::Node* owner = nullptr;
    std::vector<std::string> ran;
};

TEST_F(VkHelperDelayTest, FiresAfterTheDelayAndRemovesItsCarrier) {
    VkHelper::delayCall(owner, 0.5f, record("a"));
    EXPECT_EQ(owner->childrenCount(), 1u);
    director.runFrames(29);
    EXPECT_TRUE(ran.empty());
    director.runFrames(2);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(owner->childrenCount(), 0u);
    director.runFor(1.0);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(VkHelperDelayTest, SameTagReplacesThePendingCallUntaggedCallsAllRun) {
    VkHelper::delayCall(owner, 0.5f, record("first"), 7);
    director.runFrames(10);
    VkHelper::delayCall(owner, 0.5f, record("second"), 7);
    VkHelper::delayCall(owner, 0.2f, record("untagged 1"));
    VkHelper::delayCall(owner, 0.3f, record("untagged 2"), -1);
    EXPECT_EQ(owner->childrenCount(), 3u);
    director.runFor(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"untagged 1", "untagged 2", "second"}));
}

TEST_F(VkHelperDelayTest, CancelRemovesOnlyThatTag) {
    VkHelper::delayCall(owner, 0.5f, record("kept"), 1);
    VkHelper::delayCall(owner, 0.5f, record("cancelled"), 2);
    VkHelper::cancelDelayCall(owner, 2);
    VkHelper::cancelDelayCall(owner, 3);  // nothing pending under that tag
    EXPECT_EQ(owner->childrenCount(), 1u);
    director.runFor(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(VkHelperDelayTest, CallsDieWithTheirOwnerAndItsScene) {
    VkHelper::delayCall(owner, 0.5f, record("owner"));
    VkHelper::delayCall(scene, 0.5f, record("scene"), 4);
    director.runFrames(5);
    owner->removeFromParent();
    director.replaceScene(engine::Scene::create());
    director.runFor(1.0);
    EXPECT_TRUE(ran.empty());
}

TEST_F(VkHelperDelayTest, CallbackMayReArmItsOwnTag) {
    // An inactivity timer that restarts itself: the running carrier is replaced from inside its call.
    int fired = 0;
    std::function<void()> tick = [&] {
        ++fired;
        VkHelper::delayCall(owner, 0.5f, tick, 9);
    };
    VkHelper::delayCall(owner, 0.5f, tick, 9);
    director.runFor(1.25);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(owner->childrenCount(), 1u);
    VkHelper::cancelDelayCall(owner, 9);
    director.runFor(1.0);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(owner->childrenCount(), 0u);
}

}  // namespace
