// CircleMenu through real frames and real touches: the ring's layout and wrap-around, the drag
// factor and its clamp, friction, centring in 30-point steps with the centre callback, opening the
// middle entry with its half-second lock, and the owner's operations (moveToItem, removeItem).
//
// The menu is the picture lists' and the gallery's: 1134 x 500, placed by its lower-left corner at
// (100, 165) with the anchor owners give it, and five entries 450 wide tagged 11 ... 15.
#include <cmath>
#include <cstdint>

#include "WidgetFixture.h"
#include "engine/events/TouchListeners.h"
#include "game/widgets/CircleMenu.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr float kMiddle = 567;  // half the menu's width
constexpr float kItemWidth = 450;
constexpr Vec2 kMenuOrigin{100, 165};

int tagOf(void* tag) { return static_cast<int>(reinterpret_cast<std::intptr_t>(tag)); }

class Recorder : public engine::Node {
public:
    void onClick(void* tag) { clicks.push_back(tagOf(tag)); }
    void onOther(void* tag) { others.push_back(tagOf(tag)); }
    void onCentre(void* tag) { centres.push_back(tagOf(tag)); }
    std::vector<int> clicks, others, centres;
};

class CircleMenuTest : public widgets::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        recorder = engine::createAutoreleased<Recorder>();
    }

    void makeMenu(int count) {
        if (menu) menu->removeFromParent();
        std::vector<engine::Node*> entries;
        for (int i = 0; i < count; ++i) {
            engine::Node* entry = engine::Node::create();
            entry->setContentSize({kItemWidth, 300});
            entry->setAnchorPoint({0.5f, 0.5f});
            entry->setTag(11 + i);
            entries.push_back(entry);
        }
        menu = CircleMenu::create(entries, {1134, 500});
        ASSERT_NE(menu, nullptr);
        menu->setAnchorPoint({0.5f, 0.5f});
        menu->setPosition(kMenuOrigin);
        scene->addChild(menu);
        menu->setCallbackFunc(recorder.get(), &Recorder::onClick);
        menu->setCenterCallback(recorder.get(), &Recorder::onCentre);
        director.runFrames(1);
    }
    engine::Node* entry(int tag) const {
        for (engine::Node* item : menu->items) {
            if (item->tag() == tag) return item;
        }
        ADD_FAILURE() << "no entry " << tag;
        return nullptr;
    }
    float x(int tag) const { return entry(tag)->position().x; }
    Vec2 worldOf(int tag) const { return entry(tag)->convertToWorldSpaceAR({0, 0}); }
    // Down at `from`, the finger moving `dx` in each of `frames` frames, up where it stopped.
    void drag(Vec2 from, float dx, int frames) {
        touch(TouchPhase::Began, from);
        director.runFrames(1);
        for (int i = 1; i <= frames; ++i) {
            touch(TouchPhase::Moved, from + Vec2{dx * i, 0});
            director.runFrames(1);
        }
        touch(TouchPhase::Ended, from + Vec2{dx * frames, 0});
    }

    engine::RefPtr<Recorder> recorder;
    CircleMenu* menu = nullptr;
};

TEST_F(CircleMenuTest, FirstFrameLaysTheRingOutAroundTheFirstEntry) {
    makeMenu(5);
    const float nearScale = 1 - 0.4f * kItemWidth / kMiddle;
    struct Expected {
        int tag;
        float x, scale;
    };
    for (const Expected& e : {Expected{11, kMiddle, 1.0f}, Expected{12, kMiddle + 450, nearScale},
                              Expected{13, kMiddle + 900, 0.6f}, Expected{14, kMiddle - 900, 0.6f},
                              Expected{15, kMiddle - 450, nearScale}}) {
        SCOPED_TRACE(e.tag);
        EXPECT_FLOAT_EQ(x(e.tag), e.x);
        EXPECT_FLOAT_EQ(entry(e.tag)->position().y, 250);
        EXPECT_FLOAT_EQ(entry(e.tag)->scale(), e.scale);
    }
    EXPECT_EQ(menu->ringWidth, 2250);
    EXPECT_EQ(menu->centerNode, entry(11));
    // The middle entry is in front; the farthest ones are at the back.
    EXPECT_EQ(entry(11)->localZOrder(), 4);
    EXPECT_LT(entry(13)->localZOrder(), entry(12)->localZOrder());
    EXPECT_LT(entry(14)->localZOrder(), entry(15)->localZOrder());
    // Placed by its lower-left corner, so the middle entry is at the centre of the screen.
    const Vec2 world = worldOf(11);
    EXPECT_FLOAT_EQ(world.x, 667);
    EXPECT_FLOAT_EQ(world.y, 415);
}

TEST_F(CircleMenuTest, AnEntryHalfALongRingAwayComesInWithinTwoThirdsOfASecond) {
    makeMenu(30);
    menu->moveToItem(16);  // 15 entries, 6750 points, either way round
    int frames = 0;
    while (recorder->centres.empty() && frames < 300) {
        director.runFrames(1);
        ++frames;
    }
    EXPECT_EQ(recorder->centres, std::vector<int>{26});
    EXPECT_LE(frames, 41) << "at 30 points a frame it would take 225";
    EXPECT_FLOAT_EQ(x(26), kMiddle);
}

TEST_F(CircleMenuTest, TappingASideEntryCentresItIn30PointStepsThenReportsIt) {
    makeMenu(5);
    tap(worldOf(12));
    for (int frame = 1; frame <= 15; ++frame) {
        director.runFrames(1);
        EXPECT_FLOAT_EQ(x(12), kMiddle + 450 - 30 * frame) << "frame " << frame;
        EXPECT_FLOAT_EQ(x(11), kMiddle - 30 * frame) << "frame " << frame;
    }
    EXPECT_TRUE(recorder->centres.empty());
    director.runFrames(1);
    EXPECT_EQ(recorder->centres, std::vector<int>{12});
    director.runFrames(60);
    EXPECT_EQ(recorder->centres, std::vector<int>{12});
    EXPECT_FLOAT_EQ(x(12), kMiddle);
    EXPECT_EQ(menu->centerNode, entry(12));
    EXPECT_TRUE(recorder->clicks.empty());
    EXPECT_TRUE(takeEffects().empty());

    // Now it is the middle entry: a tap opens it.
    tap(worldOf(12));
    EXPECT_EQ(recorder->clicks, std::vector<int>{12});
}

TEST_F(CircleMenuTest, TappingTheMiddleEntryOpensItOncePerHalfSecond) {
    makeMenu(5);
    tap(worldOf(11));
    EXPECT_EQ(recorder->clicks, std::vector<int>{11});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/button.mp3"});
    tap(worldOf(11));
    director.runFor(0.4);
    tap(worldOf(11));
    EXPECT_EQ(recorder->clicks, std::vector<int>{11});
    EXPECT_TRUE(takeEffects().empty());
    // The lock's timer lives on the menu but is no entry: the ring has not moved.
    EXPECT_FLOAT_EQ(x(11), kMiddle);

    director.runFor(0.2);
    menu->clickSound.clear();  // an empty sound plays nothing, the click still happens
    tap(worldOf(11));
    EXPECT_EQ(recorder->clicks, (std::vector<int>{11, 11}));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_TRUE(recorder->centres.empty());
}

TEST_F(CircleMenuTest, AFingerThatMoves13PointsIsADragNotATap) {
    makeMenu(5);
    const Vec2 down = worldOf(11);
    for (float moved : {12.0f, 13.0f}) {
        SCOPED_TRACE(moved);
        recorder->clicks.clear();
        touch(TouchPhase::Began, down);
        touch(TouchPhase::Moved, down + Vec2{moved, 0});
        touch(TouchPhase::Ended, down + Vec2{moved, 0});
        EXPECT_EQ(recorder->clicks.size(), moved < 13 ? 1u : 0u);
        director.runFor(0.6);
    }
}

TEST_F(CircleMenuTest, DragSpeedIsFingerMovementTimesTheFactorClamped) {
    struct Case {
        float finger, ring;
    };
    for (const Case& c : {Case{10, 21}, Case{-10, -21}, Case{50, 90}, Case{-50, -90}}) {
        SCOPED_TRACE(c.finger);
        makeMenu(5);
        const Vec2 down = worldOf(11);
        touch(TouchPhase::Began, down);
        director.runFrames(1);
        EXPECT_FLOAT_EQ(x(11), kMiddle);
        touch(TouchPhase::Moved, down + Vec2{c.finger, 0});
        director.runFrames(1);
        EXPECT_NEAR(x(11), kMiddle + c.ring, 1e-3);
        // A finger held still stops the ring: only this frame's movement counts.
        director.runFrames(1);
        EXPECT_NEAR(x(11), kMiddle + c.ring, 1e-3);
        touch(TouchPhase::Ended, down + Vec2{c.finger, 0});
    }
}

TEST_F(CircleMenuTest, EntriesPushedPastOneEndOfTheRingReappearAtTheOther) {
    // The ring spans 567 - 1125 ... 567 + 1125; three frames at 90 carry an entry 45 past an end.
    struct Case {
        float finger;
        int tag;
        float beforeEnd, wrapped;
    };
    for (const Case& c : {Case{50, 13, kMiddle + 1080, kMiddle - 1125 + 45},
                          Case{-50, 14, kMiddle - 1080, kMiddle + 1125 - 45}}) {
        SCOPED_TRACE(c.finger);
        makeMenu(5);
        const Vec2 down = worldOf(11);
        touch(TouchPhase::Began, down);
        director.runFrames(1);
        for (int i = 1; i <= 2; ++i) {
            touch(TouchPhase::Moved, down + Vec2{c.finger * i, 0});
            director.runFrames(1);
        }
        EXPECT_NEAR(x(c.tag), c.beforeEnd, 1e-3);
        touch(TouchPhase::Moved, down + Vec2{c.finger * 3, 0});
        director.runFrames(1);
        EXPECT_NEAR(x(c.tag), c.wrapped, 1e-3);
        touch(TouchPhase::Ended, down + Vec2{c.finger * 3, 0});
    }
}

TEST_F(CircleMenuTest, AfterReleaseFrictionSlowsTheRingUntilItCentresTheNextEntry) {
    makeMenu(5);
    drag(worldOf(11), 50, 1);
    EXPECT_FLOAT_EQ(menu->speed, 90);

    float expected = 90;
    int coastingFrames = 0;
    while (true) {
        expected *= 0.95f;
        if (expected < 30) break;
        const float before = x(11);
        director.runFrames(1);
        ++coastingFrames;
        EXPECT_FLOAT_EQ(menu->speed, expected);
        float moved = x(11) - before;
        if (moved < 0) moved += 2250;  // wrapped round the ring
        EXPECT_NEAR(moved, expected, 1e-2);
    }
    EXPECT_EQ(coastingFrames, 21);  // 90 * 0.95^22 is the first speed under 30

    // Moving right, the ring centres the biggest entry left of the middle; that frame nothing moves.
    int target = 0;
    for (engine::Node* item : menu->items) {
        if (item->position().x < kMiddle && (!target || item->position().x > x(target))) target = item->tag();
    }
    const float targetX = x(target);
    director.runFrames(1);
    EXPECT_TRUE(menu->autoMoving);
    EXPECT_FLOAT_EQ(x(target), targetX);

    director.runFrames(30);
    EXPECT_EQ(recorder->centres, std::vector<int>{target});
    EXPECT_NEAR(x(target), kMiddle, 1e-3);
    EXPECT_EQ(menu->speed, 0);
}

// However the ring was let go, it comes to rest with one entry in the middle and reports it.
TEST_F(CircleMenuTest, TheRingAlwaysComesToRestOnAnEntry) {
    struct Case {
        const char* what;
        float dx;
        int frames, heldFrames;
    };
    for (const Case& c :
         {Case{"a slow drag", 3, 40, 0}, Case{"a flick that pauses before the release", 40, 4, 3}}) {
        SCOPED_TRACE(c.what);
        makeMenu(5);
        recorder->centres.clear();
        const Vec2 from = worldOf(11);
        touch(TouchPhase::Began, from);
        director.runFrames(1);
        for (int i = 1; i <= c.frames; ++i) {
            touch(TouchPhase::Moved, from + Vec2{c.dx * i, 0});
            director.runFrames(1);
        }
        director.runFrames(c.heldFrames);
        touch(TouchPhase::Ended, from + Vec2{c.dx * c.frames, 0});
        director.runFor(3);
        int centred = 0;
        for (engine::Node* item : menu->items) {
            if (std::fabs(item->position().x - kMiddle) < 1e-3f) centred = item->tag();
        }
        EXPECT_NE(centred, 0) << "no entry in the middle";
        EXPECT_EQ(recorder->centres, std::vector<int>{centred});
        EXPECT_EQ(menu->speed, 0);
    }
}

TEST_F(CircleMenuTest, AnEntryArrivingFromAFewPointsAwayStaysInTheMiddle) {
    makeMenu(5);
    for (engine::Node* item : menu->items) item->setPositionX(item->position().x - 3);
    menu->moveToItem(1);
    director.runFrames(1);
    EXPECT_EQ(recorder->centres, std::vector<int>{11});
    // The last centring step's 3 points must not read as a coast towards the next entry.
    director.runFrames(60);
    EXPECT_FLOAT_EQ(x(11), kMiddle);
    EXPECT_EQ(recorder->centres, std::vector<int>{11});
}

TEST_F(CircleMenuTest, MoveToItemCentresTheEntryAtThatPlace) {
    struct Case {
        int index, tag;
    };
    for (const Case& c : {Case{3, 13}, Case{7, 15}, Case{5, 15}, Case{0, 11}}) {
        SCOPED_TRACE(c.index);
        makeMenu(5);
        recorder->centres.clear();
        menu->moveToItem(c.index);
        director.runFrames(60);
        EXPECT_EQ(recorder->centres, std::vector<int>{c.tag});
        EXPECT_NEAR(x(c.tag), kMiddle, 1e-3);
        EXPECT_EQ(menu->centerNode, entry(c.tag));
    }
}

TEST_F(CircleMenuTest, ASingleEntryStaysInTheMiddle) {
    makeMenu(1);
    EXPECT_FLOAT_EQ(x(11), kMiddle);
    drag(worldOf(11), 50, 2);
    director.runFrames(30);
    EXPECT_FLOAT_EQ(x(11), kMiddle);
    EXPECT_FLOAT_EQ(entry(11)->position().y, 250);
    tap(worldOf(11));
    EXPECT_EQ(recorder->clicks, std::vector<int>{11});
}

TEST_F(CircleMenuTest, RemovingEntriesLaysTheRestOutAgain) {
    makeMenu(5);
    // The entry being brought to the middle goes away mid-way: centring stops.
    menu->moveToItem(2);
    director.runFrames(3);
    menu->removeItem(12);
    EXPECT_EQ(menu->getChildByTag(12), nullptr);
    EXPECT_FALSE(menu->autoMoving);
    director.runFrames(30);
    EXPECT_TRUE(recorder->centres.empty());
    ASSERT_EQ(menu->items.size(), 4u);
    EXPECT_EQ(menu->ringWidth, 1800);
    EXPECT_FLOAT_EQ(x(11), kMiddle);
    EXPECT_FLOAT_EQ(x(13), kMiddle + 450);

    // An unknown tag only lays out again.
    menu->moveToItem(2);
    director.runFrames(30);
    ASSERT_FLOAT_EQ(x(13), kMiddle);
    menu->removeItem(99);
    director.runFrames(1);
    EXPECT_EQ(menu->items.size(), 4u);
    EXPECT_FLOAT_EQ(x(11), kMiddle);

    // Without entries the menu takes no touches.
    for (int tag : {11, 13, 14, 15}) menu->removeItem(tag);
    EXPECT_EQ(menu->centerNode, nullptr);
    touch(TouchPhase::Began, {667, 415});
    EXPECT_FALSE(menu->dragging);
    director.runFrames(5);
}

TEST_F(CircleMenuTest, TouchesCountOnlyInsideAShownMenuAndAreNotSwallowed) {
    makeMenu(5);
    int heardBehind = 0;
    auto* behind = engine::TouchOneByOneListener::create();
    behind->onBegan = [&heardBehind](const engine::Touch&) { return ++heardBehind > 0; };
    director.eventDispatcher().addEventListenerWithFixedPriority(behind, 1);

    struct Case {
        Vec2 at;
        bool hidden;
        bool taken;
    };
    for (const Case& c : {Case{{667, 675}, false, false}, Case{{667, 170}, false, true},
                          Case{{667, 415}, true, false}, Case{{667, 415}, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << (c.hidden ? " hidden" : ""));
        scene->setVisible(!c.hidden);
        touch(TouchPhase::Began, c.at);
        EXPECT_EQ(menu->dragging, c.taken);
        touch(TouchPhase::Ended, c.at);
        director.runFor(0.6);
    }
    EXPECT_EQ(heardBehind, 4);
    // Only the touch on the middle entry opened it; the one below the entries hit none.
    EXPECT_EQ(recorder->clicks, std::vector<int>{11});
}

TEST_F(CircleMenuTest, ANullTargetOrAnEmptyFunctionKeepsWhatWasSet) {
    makeMenu(5);
    engine::RefPtr<Recorder> second(engine::createAutoreleased<Recorder>());
    menu->setCallbackFunc(second.get(), nullptr);
    tap(worldOf(11));
    EXPECT_EQ(second->clicks, std::vector<int>{11});
    EXPECT_TRUE(recorder->clicks.empty());

    director.runFor(0.6);
    menu->setCallbackFunc(static_cast<Recorder*>(nullptr), &Recorder::onOther);
    tap(worldOf(11));
    EXPECT_EQ(second->others, std::vector<int>{11});
    EXPECT_EQ(second->clicks, std::vector<int>{11});
}

}  // namespace
