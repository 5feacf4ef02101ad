// Claiming and swallowing: who hears a touch's moves and end, per finger, and what reaches the
// all-at-once listeners.
#include "EventTestFixture.h"

namespace qztest {
namespace {

using engine::Node;
using engine::Touch;
using engine::TouchAllAtOnceListener;
using engine::TouchPhase;
using engine::Vec2;

// Logs "all <phase> <ids...>" for every call.
TouchAllAtOnceListener* allAtOnceRecorder(Log& log) {
    auto* listener = TouchAllAtOnceListener::create();
    // The outer lambda builds one handler for each phase. The log is held by reference, so it must
    // outlive the listener. The phase is kept as a bare pointer, which holds up after this
    // function returns because the four calls below pass string literals.
    auto record = [&log](const char* phase) {
        return [&log, phase](const std::vector<Touch>& touches) {
            std::string line = std::string("all ") + phase;
            // Ids are written in the order of the report, so one report carrying fingers 1 and 2
            // makes a single line, "all moved 1 2", and not two.
            for (const Touch& t : touches) line += " " + std::to_string(t.id);
            log.push_back(line);
        };
    };
    listener->onBegan = record("began");
    listener->onMoved = record("moved");
    listener->onEnded = record("ended");
    listener->onCancelled = record("cancelled");
    return listener;
}

// Runs the same three-phase touch against each mix of claiming and swallowing. The second case has
// swallowing switched on but no claim, and the node behind still hears the touch: swallowing
// counts only together with a claim.
TEST_F(EventTest, ClaimingDecidesWhoHearsTheRestOfATouch) {
    struct Case {
        const char* what;
        bool frontClaims;
        bool frontSwallows;
        Log expected;
    };
    const Case cases[] = {
        {"claimed and swallowed: hidden from everyone behind, for its whole life",
         true,
         true,
         {"front began 1", "front moved 1", "front ended 1"}},
        {"declined: passes on, and the decliner hears no more of it",
         false,
         true,
         {"front began 1", "back began 1", "all began 1", "back moved 1", "all moved 1", "back ended 1",
          "all ended 1"}},
        {"claimed without swallowing: both claimers hear it",
         true,
         false,
         {"front began 1", "back began 1", "all began 1", "front moved 1", "back moved 1", "all moved 1",
          "front ended 1", "back ended 1", "all ended 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the expected logs have front asked first, and it is the sibling added
        // later.
        Node* back = addNode(scene_);
        Node* front = addNode(scene_);
        recordOn(front, "front", c.frontClaims, c.frontSwallows);
        recordOn(back, "back", true);
        // A fixed priority that beats both scene-graph listeners: one-by-one listeners still go first.
        dispatcher().addEventListenerWithFixedPriority(allAtOnceRecorder(log_), -10);

        // The moves go far outside anything: a claimer hears them wherever the finger goes.
        touch(TouchPhase::Began, 1, {10, 10});
        touch(TouchPhase::Moved, 1, {1300, 740});
        touch(TouchPhase::Ended, 1, {1300, 740});
        // The exact order is compared too. The log has to come back empty for the next case, as
        // each expected list starts from its own "front began 1".
        EXPECT_EQ(takeLog(), c.expected);

        // The all-at-once listener was added by priority and not for a node, so removing the nodes
        // would not take it away. Left in place, it would log every phase twice in the next case.
        dispatcher().removeAllEventListeners();
        scene_->removeAllChildren();
    }
}

TEST_F(EventTest, EachFingerIsClaimedOnItsOwn) {
    // Only the began handler is replaced below; the recorder's moved and ended handlers stay and
    // log what front hears after its claim.
    auto* front = recorder("front", true, true);
    front->onBegan = [this](const Touch& t) {
        note("front", "began", t);
        return t.id == 1;  // claims (and swallows) finger 1 only
    };
    dispatcher().addEventListenerForNode(front, addNode(scene_, 1));
    recordOn(scene_, "back", true);
    dispatcher().addEventListenerWithFixedPriority(allAtOnceRecorder(log_), 1);

    // Both fingers come down in one call but are decided one at a time: front keeps finger 1,
    // while finger 2 passes on to back and to the all-at-once listener, whose report then holds
    // finger 2 alone.
    touch(TouchPhase::Began, {{1, {10, 10}}, {2, {20, 20}}});
    touch(TouchPhase::Moved, {{1, {11, 11}}, {2, {21, 21}}});
    // Finger 2 ends while finger 1 is still down, which must leave front's claim on finger 1
    // untouched.
    touch(TouchPhase::Ended, 2, {21, 21});
    touch(TouchPhase::Moved, 1, {12, 12});
    touch(TouchPhase::Ended, 1, {12, 12});
    // The last two calls carry only the swallowed finger 1. They add no "all" line, so the
    // all-at-once listener is not called with an empty list.
    EXPECT_EQ(takeLog(), (Log{"front began 1", "front began 2", "back began 2", "all began 2",
                              "front moved 1", "back moved 2", "all moved 2", "back ended 2", "all ended 2",
                              "front moved 1", "front ended 1"}));
}

// Follows two fingers through moves, a repeated began and stray events, and checks the current,
// previous and start locations each report carries. The one-by-one listener gives the full
// sequence, the all-at-once one shows how moves are grouped.
TEST_F(EventTest, TouchesCarryTheirHistory) {
    std::vector<Touch> seen;
    auto* listener = engine::TouchOneByOneListener::create();
    listener->onBegan = [&seen](const Touch& t) {
        // Touches are stored by value, so later moves of the same finger cannot alter what was
        // seen here.
        seen.push_back(t);
        // Without this claim the listener would hear no moves or ends, and only the began entries
        // would be collected.
        return true;
    };
    listener->onMoved = [&seen](const Touch& t) { seen.push_back(t); };
    listener->onEnded = [&seen](const Touch& t) { seen.push_back(t); };
    listener->onCancelled = [&seen](const Touch& t) { seen.push_back(t); };
    dispatcher().addEventListenerForNode(listener, scene_);
    std::vector<std::vector<Touch>> pinches;
    auto* pinch = TouchAllAtOnceListener::create();
    pinch->onMoved = [&pinches](const std::vector<Touch>& touches) { pinches.push_back(touches); };
    dispatcher().addEventListenerForNode(pinch, scene_);

    touch(TouchPhase::Began, {{3, {10, 10}}, {4, {100, 10}}});
    touch(TouchPhase::Moved, {{3, {15, 20}}, {4, {120, 10}}});
    touch(TouchPhase::Moved, 3, {20, 20});
    touch(TouchPhase::Moved, 9, {1, 1});    // never began: ignored
    touch(TouchPhase::Began, 3, {50, 50});  // finger 3 still down: the old touch is cancelled first
    touch(TouchPhase::Ended, {{3, {55, 50}}, {4, {120, 10}}});
    touch(TouchPhase::Ended, 3, {60, 60});  // already over: ignored

    struct Expected {
        int id;
        Vec2 location, previous, start;
    };
    // A move shifts the old location into previous and leaves start alone: finger 3 goes from (10,
    // 10) to (15, 20) to (20, 20), so its third report has previous (15, 20) and start (10, 10).
    // The second began resets all three to (50, 50).
    const Expected expected[] = {
        {3, {10, 10}, {10, 10}, {10, 10}},
        {4, {100, 10}, {100, 10}, {100, 10}},
        {3, {15, 20}, {10, 10}, {10, 10}},
        {4, {120, 10}, {100, 10}, {100, 10}},
        {3, {20, 20}, {15, 20}, {10, 10}},
        {3, {20, 20}, {20, 20}, {10, 10}},  // cancelled where it last was
        {3, {50, 50}, {50, 50}, {50, 50}},
        {3, {55, 50}, {50, 50}, {50, 50}},
        {4, {120, 10}, {120, 10}, {100, 10}},
    };
    // The move of finger 9 and the second end of finger 3 must add nothing to the nine entries.
    // The assertion also stops the test before the loop could index past the expected table.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].location, expected[i].location);
        EXPECT_EQ(seen[i].previousLocation, expected[i].previous);
        EXPECT_EQ(seen[i].startLocation, expected[i].start);
    }
    // The delta is location minus previous location: (15, 20) - (10, 10) = (5, 10).
    EXPECT_EQ(seen[2].delta(), Vec2(5, 10));

    // The two-finger move reaches the all-at-once listener as one report.
    ASSERT_EQ(pinches.size(), 2u);
    ASSERT_EQ(pinches[0].size(), 2u);
    EXPECT_EQ(pinches[0][1].previousLocation, Vec2(100, 10));
    EXPECT_EQ(pinches[0][1].location, Vec2(120, 10));
    // Finger 4 was still down during the second move but did not take part, so the report lists
    // finger 3 alone.
    EXPECT_EQ(pinches[1].size(), 1u);
}

TEST_F(EventTest, AClaimerThatLeavesStopsHearingItsTouch) {
    Node* button = addNode(scene_, 1);
    recordOn(button, "button", true, true);
    recordOn(scene_, "scene", true);

    touch(TouchPhase::Began, 1);
    // The button leaves the tree between began and moved, while it still holds the claim. Its
    // listener must not be called for the two phases that follow.
    button->removeFromParent();
    touch(TouchPhase::Moved, 1);
    touch(TouchPhase::Ended, 1);
    // The scene never claimed the swallowed touch, so it hears none of the rest either.
    EXPECT_EQ(takeLog(), (Log{"button began 1"}));
}

}  // namespace
}  // namespace qztest
