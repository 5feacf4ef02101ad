// The action manager: who holds whom, removal from inside a step, tags.
#include <string>
#include <vector>

#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using ActionManagerTest = ActionTestScene;

// A node that reports its destruction.
class Probe : public Node {
public:
    static Probe* create(bool* destroyed) {
        auto* probe = new Probe();
        probe->destroyed_ = destroyed;
        probe->init();
        probe->autorelease();
        return probe;
    }
    ~Probe() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(ActionManagerTest, TargetAndActionsAreHeldWhileActionsRun) {
    Node* node = addNode();
    frames(1);  // drains the pool: only the scene holds the node
    const auto held = node->referenceCount();
    Action* shortOne = node->runAction(DelayTime::create(0.5f));
    Action* longOne = node->runAction(DelayTime::create(1.0f));
    EXPECT_EQ(node->referenceCount(), held + 1);  // one reference however many actions
    shortOne->retain();
    longOne->retain();
    frames(1);
    EXPECT_EQ(shortOne->referenceCount(), 2u);  // the manager's and ours
    frames(29);
    EXPECT_EQ(shortOne->referenceCount(), 1u);
    EXPECT_EQ(longOne->referenceCount(), 2u);
    EXPECT_EQ(node->referenceCount(), held + 1);
    frames(30);
    EXPECT_EQ(longOne->referenceCount(), 1u);
    EXPECT_EQ(node->referenceCount(), held);
    shortOne->release();
    longOne->release();

    // A node held by nothing else lives exactly as long as its actions.
    bool destroyed = false;
    Probe* loose = Probe::create(&destroyed);
    loose->runAction(DelayTime::create(1.0f));
    frames(5);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(loose->referenceCount(), 1u);
    loose->stopAllActions();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, CallbackRemovingItsOwnNodeStopsItSafelyAndSkipsNoOneElse) {
    bool destroyed = false;
    Probe* doomed = Probe::create(&destroyed);
    scene_->addChild(doomed);
    Node* before = addNode();
    Node* after = addNode();
    std::string calls;
    // `before` got its action first, so it steps before `doomed` in every frame.
    before->runAction(MoveBy::create(1.0f, {60, 0}));
    doomed->runAction(MoveBy::create(1.0f, {60, 0}));
    doomed->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                            calls += 'a';
                                            doomed->removeFromParent();
                                            EXPECT_FALSE(destroyed) << "freed while its action runs";
                                        }),
                                        CallFunc::create([&] { calls += 'b'; })}));
    after->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    EXPECT_EQ(calls, "a");
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(before->position(), Vec2(30, 0));
    EXPECT_EQ(after->position(), Vec2(30, 0));
    frames(30);
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(after->position(), Vec2(60, 0));
}

TEST_F(ActionManagerTest, ChangesMadeInsideAStepTakeEffectConsistently) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    int callsAfterStop = 0;
    a->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                              b->stopAllActions();  // b has not stepped yet this frame
                              c->runAction(MoveBy::create(1.0f, {0, 60}));  // waits for the next frame
                              a->stopAllActions();  // including the sequence running this call
                          }),
                          CallFunc::create([&] { ++callsAfterStop; })}));
    a->runAction(MoveBy::create(1.0f, {60, 0}));  // after the sequence: never steps again
    b->runAction(MoveBy::create(1.0f, {60, 0}));
    c->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    EXPECT_EQ(callsAfterStop, 0);
    EXPECT_EQ(a->position(), Vec2(29, 0));
    EXPECT_EQ(b->position(), Vec2(29, 0));
    EXPECT_EQ(c->position(), Vec2(30, 0));
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_EQ(c->numberOfRunningActions(), 2u);
    frames(60);
    expectNear(c->position(), {60, 60});
}

TEST_F(ActionManagerTest, RepeatStoppedFromItsOwnCallbackEndsCleanly) {
    Node* node = addNode();
    int calls = 0;
    // The call ends each cycle, so the repeat is stopped just as its cycle completes.
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] {
                              if (++calls == 3) node->stopAllActions();
                          })})));
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->position(), Vec2(30, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, DelayedCallCarrierRunsOnceOrDiesWithItsOwner) {
    // The game's delayed call: an empty child running wait, call, remove itself.
    auto delayCall = [](Node* owner, float delay, std::function<void()> fn) {
        Node* carrier = Node::create();
        owner->addChild(carrier);
        carrier->runAction(Sequence::create(
            {DelayTime::create(delay), CallFunc::create(std::move(fn)), RemoveSelf::create()}));
    };
    Node* owner = addNode();
    std::vector<int> fired;
    delayCall(owner, 0.25f, [&] { fired.push_back(currentFrame()); });
    markFrame();
    frames(60);
    EXPECT_EQ(fired, std::vector<int>{15});
    EXPECT_EQ(owner->childrenCount(), 0u);

    delayCall(owner, 0.25f, [&] { fired.push_back(-1); });
    frames(10);
    owner->removeFromParent();  // with clean-up: the carrier's actions stop too
    frames(30);
    EXPECT_EQ(fired, std::vector<int>{15});
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* first = MoveBy::create(1.0f, {60, 0});
    Action* second = MoveBy::create(1.0f, {0, 60});
    Action* other = ScaleTo::create(1.0f, 2.0f);
    first->setTag(7);
    second->setTag(7);
    other->setTag(8);
    for (Action* action : {first, second, other}) node->runAction(action);
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    frames(30);

    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), second);
    node->stopActionByTag(9);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    frames(15);
    expectNear(node->position(), {30, 45});  // x stopped where it was

    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(8), other);
    node->stopAction(other);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    const Vec2 stoppedAt = node->position();
    frames(30);
    EXPECT_EQ(node->position(), stoppedAt);
    EXPECT_NEAR(node->scale(), 1.75f, 1e-4f);
}

TEST_F(ActionManagerTest, AStoppedActionCanBeRunAgain) {
    Node* node = addNode();
    Action* move = MoveBy::create(0.5f, {10, 0});
    move->retain();
    node->runAction(move);
    frames(30);
    node->runAction(move);  // finished and removed: free to start again from the new position
    frames(15);
    node->stopAction(move);
    node->runAction(move);
    frames(30);
    EXPECT_EQ(node->position(), Vec2(25, 0));
    move->release();
}

}  // namespace
