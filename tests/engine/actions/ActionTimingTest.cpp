// Frame-exact timing of the actions and their composition into sequences, spawns and repeats.
#include <functional>
#include <string>
#include <vector>

#include "ActionTestScene.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using ActionTiming = ActionTestScene;

// Runs at 60 frames per second and checks in which exact frame actions start, pass halfway and
// finish. A table of cases takes the property actions through one shared loop that stops halfway,
// one frame before the end and at the end. The other tests build sequences, spawns and repeats,
// and several let callbacks store currentFrame() for comparison. That number counts from the last
// markFrame(), so these tests mark after runAction and before they step a frame.
struct PropertyCase {
    std::string name;
    // Called inside the loop after prepare, so an action is created just before its node runs it
    // and not while the table is built.
    std::function<FiniteTimeAction*()> make;
    int frames;  // the frame the action's duration ends in
    std::function<void(Node*)> prepare;
    std::function<std::vector<float>(Node*)> read;
    // An empty halfway list skips the middle check; end is compared exactly, without a tolerance.
    std::vector<float> halfway, end;
};

std::vector<float> positionOf(Node* n) { return {n->position().x, n->position().y}; }
std::vector<float> scaleOf(Node* n) { return {n->scaleX(), n->scaleY()}; }
// Opacity is widened to float so that one vector type and one comparison serve all the cases.
std::vector<float> opacityOf(Node* n) { return {static_cast<float>(n->opacity())}; }

TEST_F(ActionTiming, PropertyActionsReachTheirEndExactlyInTheLastFrame) {
    const auto none = [](Node*) {};
    const std::vector<PropertyCase> cases = {
        {"MoveBy 1s",
         [] {
             // From (10, 10), half of (60, -30) gives (40, -5) and the whole gives (70, -20).
             return MoveBy::create(1.0f, {60, -30});
         },
         60,
         [](Node* n) { n->setPosition(10, 10); },
         positionOf,
         {40, -5},
         {70, -20}},
        {"MoveTo 0.5s",
         [] {
             // Neither 0.1 nor 0.3 has an exact binary form, so start plus distance may round past
             // the target; the end check still demands exactly 0.3f.
             return MoveTo::create(0.5f, {0.3f, 100});
         },
         30,
         [](Node* n) { n->setPosition(0.1f, 0); },
         positionOf,
         {0.2f, 50},
         {0.3f, 100}},
        {"ScaleTo uniform 1.1s",
         [] { return ScaleTo::create(1.1f, 1.1f); },
         66,
         none,
         scaleOf,
         {1.05f, 1.05f},
         {1.1f, 1.1f}},
        {"ScaleTo x/y 0.7s",
         [] { return ScaleTo::create(0.7f, 3.0f, -1.0f); },
         42,
         none,
         scaleOf,
         {2.0f, 0.0f},
         {3.0f, -1.0f}},
        {"FadeOut 0.35s", [] { return FadeOut::create(0.35f); }, 21, none, opacityOf, {}, {0}},
        {"FadeIn 1s",
         [] { return FadeIn::create(1.0f); },
         60,
         [](Node* n) { n->setOpacity(0); },
         opacityOf,
         {128},
         {255}},
        {"FadeTo 2s", [] { return FadeTo::create(2.0f, 101); }, 120, none, opacityOf, {178}, {101}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.prepare(node);
        // Read after prepare, so the "did not move" check compares with the prepared state and not
        // with a new node's defaults.
        const std::vector<float> start = c.read(node);
        node->runAction(c.make());
        frames(c.frames / 2);
        // The 21-frame fade has no frame at its middle, since 21 / 2 stops at frame 10, so its
        // case leaves halfway empty.
        if (!c.halfway.empty()) {
            const std::vector<float> now = c.read(node);
            // Opacity takes whole steps: fading in from 0 to 255 passes 127.5 at frame 30, and the
            // table expects 128, so the half must round up.
            for (std::size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], c.halfway[i], 1e-3f);
        }
        // Subtracting the half already run keeps odd counts right: 21 frames split into 10, 10 and
        // the last 1.
        frames(c.frames - c.frames / 2 - 1);
        EXPECT_NE(c.read(node), c.end) << "arrived a frame early";
        EXPECT_NE(c.read(node), start) << "did not move";
        // The float 1.1f lies slightly above 1.1, so waiting for the full float duration in exact
        // 1/60 s steps would take 67 frames; the case demands frame 66.
        frames(1);
        EXPECT_EQ(c.read(node), c.end);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, CallsInASequenceFireInTheFrameTheirTimeIsReached) {
    Node* node = addNode();
    std::vector<std::pair<char, int>> calls;
    auto record = [&](char name) {
        // The name is captured by copy because record has returned by the time the callback runs;
        // calls outlives the frames stepped here, so a reference is enough.
        return CallFunc::create([&, name] { calls.push_back({name, currentFrame()}); });
    };
    node->runAction(Sequence::create({record('a'), DelayTime::create(0.5f), record('b'),
                                      DelayTime::create(0.5f), record('c'), record('d')}));
    markFrame();
    // Stops one frame short of the second delay's end, which proves that 'c' and 'd' are not
    // early. Both then fire in frame 60, since instants take no time of their own.
    frames(59);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 30}}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 30}, {'c', 60}, {'d', 60}}));
    // Extra frames show that a finished sequence does not fire its calls again.
    frames(5);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ZeroLengthSequencesAndInstantsCompleteInTheirFirstStep) {
    Node* node = addNode();
    std::string order;
    node->runAction(Sequence::create({CallFunc::create([&] { order += '1'; }), DelayTime::create(0),
                                      CallFunc::create([&] { order += '2'; })}));
    node->runAction(CallFunc::create([&] { order += '3'; }));
    node->runAction(Sequence::create({}));
    // Nothing has run yet: even instants and the empty sequence wait for the first step, so all
    // three still count.
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    frames(1);
    // Actions step in the order they were started, and the zero delay does not push '2' into a
    // later frame, behind '3'.
    EXPECT_EQ(order, "123");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, EachSequencePartStartsFromWhereTheTargetIsWhenItsTurnComes) {
    Node* node = addNode();
    node->runAction(Sequence::create({MoveTo::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 50}),
                                      DelayTime::create(0.5f), ScaleTo::create(0.5f, 2.0f)}));
    frames(30);
    EXPECT_EQ(node->position(), Vec2(100, 0));
    frames(30);
    // The MoveBy has to read its start at frame 30; had it taken the position at runAction, it
    // would end at (0, 50).
    EXPECT_EQ(node->position(), Vec2(100, 50));
    frames(10);
    node->setScale(3.0f);  // during the delay: the scale part must start from 3, not from 1
    // This reaches frame 105, the middle of the scale part, which runs from frame 90 to 120.
    // Starting at 3 gives 2.5 here; starting at 1 would give 1.5.
    frames(35);
    EXPECT_NEAR(node->scale(), 2.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(node->scale(), 2.0f);
}

TEST_F(ActionTiming, SpawnRunsItsPartsTogetherAndMovesAddUp) {
    Node* node = addNode({10, 10});
    std::vector<int> calls;
    node->runAction(Spawn::create({MoveBy::create(1.0f, {60, 0}), MoveBy::create(0.5f, {0, 30}),
                                   ScaleTo::create(0.5f, 2.0f),
                                   CallFunc::create([&] { calls.push_back(currentFrame()); })}));
    markFrame();
    frames(15);
    // After 15 frames x has covered a quarter of 60 and y half of 30, so both go from 10 to 25.
    expectNear(node->position(), {25, 25});
    frames(15);
    EXPECT_NEAR(node->position().y, 40, 1e-3f);
    EXPECT_EQ(node->scale(), 2.0f);
    // At frame 59 only the one-second move is unfinished, yet the spawn still counts as a single
    // running action until its longest part ends.
    frames(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(1);
    expectNear(node->position(), {70, 40});
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatedSequenceKeepsItsPeriodOverManyCycles) {
    // The home screen's title bob: 0.35 + 0.7 + 0.35 s = 84 frames per cycle.
    Node* node = addNode({0, 100});
    std::vector<int> ends;
    std::vector<float> yAtEnd;
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.35f, {0, 5}), MoveBy::create(0.7f, {0, -10}),
                                                MoveBy::create(0.35f, {0, 5}), CallFunc::create([&] {
                                                    ends.push_back(currentFrame());
                                                    // Recorded inside the callback to show that the last
                                                    // move has already reached its end value when the
                                                    // call fires in the same frame.
                                                    yAtEnd.push_back(node->position().y);
                                                })})));
    markFrame();
    // 200 cycles are 16800 frames, enough for a small timing or position error repeated in each
    // cycle to add up and show.
    const int cycles = 200;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        frames(21);
        // A fatal check stops at the first cycle that drifts, instead of reporting every later one
        // too.
        ASSERT_EQ(node->position().y, 105) << "cycle " << cycle;
        frames(42);
        ASSERT_EQ(node->position().y, 95) << "cycle " << cycle;
        frames(21);
    }
    // Must be fatal, because the loop below indexes both vectors up to cycles.
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(cycles));
    for (int i = 0; i < cycles; ++i) {
        EXPECT_EQ(ends[i], 84 * (i + 1));
        EXPECT_EQ(yAtEnd[i], 100);
    }
}

TEST_F(ActionTiming, RepeatStartsTheNextCycleInTheFrameThePreviousEnds) {
    Node* node = addNode();
    std::vector<int> calls;
    node->runAction(RepeatForever::create(Sequence::create(
        {CallFunc::create([&] { calls.push_back(currentFrame()); }), DelayTime::create(1.0f)})));
    markFrame();
    // Frame 180 ends the third cycle and starts the fourth, which makes four calls in three
    // seconds.
    frames(180);
    // Nothing runs at time 0 itself, so the first call waits for the first step; later cycles
    // begin exactly one second apart.
    EXPECT_EQ(calls, (std::vector<int>{1, 60, 120, 180}));
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    scene_->addChild(node);
    frames(30);
    // The 30 frames spent outside the scene do not count: the move has run for 30 of its 60
    // frames, half the way.
    EXPECT_EQ(node->position(), Vec2(30, 0));
    node->removeFromParent(false);  // leaves without clean-up: paused, not stopped
    frames(30);
    EXPECT_EQ(node->position(), Vec2(30, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene_->addChild(node);
    // With the 30 frames before the removal this makes 59 active ones, so the move has to be one
    // frame short of its end.
    frames(29);
    EXPECT_NE(node->position(), Vec2(60, 0));
    frames(1);
    EXPECT_EQ(node->position(), Vec2(60, 0));
}

TEST_F(ActionTiming, TipLabelChainBouncesInFadesAndRemovesItself) {
    Node* tip = addNode({667, 135});
    tip->runAction(Sequence::create({EaseBounceOut::create(MoveTo::create(1.0f, {667, 150})),
                                     FadeOut::create(2.0f), RemoveSelf::create()}));
    frames(60);
    EXPECT_EQ(tip->position(), Vec2(667, 150));
    EXPECT_EQ(tip->opacity(), 255);
    tip->retain();  // to look at it after it leaves the scene
    // Frame 179 is the fade's 119th of 120, where about 2 of 255 is left. One frame later the fade
    // reaches 0 and RemoveSelf runs in that same frame.
    frames(119);
    EXPECT_EQ(tip->parent(), scene_);
    EXPECT_GT(tip->opacity(), 0);
    frames(1);
    EXPECT_EQ(tip->opacity(), 0);
    EXPECT_EQ(tip->parent(), nullptr);
    EXPECT_EQ(tip->numberOfRunningActions(), 0u);
    // Balances the retain above, so it has to come after the last look at tip.
    tip->release();
}

}  // namespace
