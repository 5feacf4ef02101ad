// Widget touches through the real event dispatcher: the press/release protocol, which widget a
// touch goes to, and widgets that leave the scene from their own callbacks. Also the lookup by name.
#include "UiFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"

namespace qztest {
namespace {

using engine::Button;
using engine::Node;
using engine::Panel;
using engine::TouchPhase;
using engine::Vec2;
using engine::Widget;

// Sends touches through the event dispatcher to widgets in the running scene and compares what
// their callbacks report. recorded() builds a widget whose callbacks append to the fixture's log_,
// touch() plays a gesture step by step, and takeLog() hands over the lines and empties the log for
// the next check. Comparing whole logs proves the order of events and also that no other recorded
// widget heard anything. The last test sends no touches and checks the search by name on a tree of
// its own.
const char* eventName(Widget::TouchEvent event) {
    switch (event) {
        case Widget::TouchEvent::Began:
            return "began";
        case Widget::TouchEvent::Moved:
            return "moved";
        case Widget::TouchEvent::Ended:
            return "ended";
        case Widget::TouchEvent::Cancelled:
            break;
    }
    return "cancelled";
}

class WidgetTouchTest : public UiTest {
protected:
    // A touch-enabled widget of 100 x 100 points with its bottom-left corner at `corner`, whose
    // events (and the highlight after each) and clicks are written to the log under its name.
    Widget* recorded(Node* parent, const std::string& name, Vec2 corner = {100, 100}) {
        Widget* widget = Widget::create();
        widget->setName(name);
        widget->setContentSize({100, 100});
        // With the anchor at the bottom-left, the position is the corner itself: the default
        // corner gives 100 to 200 both ways, so (150, 150) is the middle.
        widget->setAnchorPoint({0, 0});
        widget->setPosition(corner);
        widget->setTouchEnabled(true);
        // The highlight is read inside the callback, so "lit" tells whether it had already been
        // switched when the event was reported. The callback keeps a pointer to the fixture and is
        // only good while the test lives.
        widget->setTouchCallback([this](Widget* w, Widget::TouchEvent event) {
            log_.push_back(w->name() + " " + eventName(event) + (w->isHighlighted() ? " lit" : ""));
        });
        widget->setClickCallback([this](Widget* w) { log_.push_back(w->name() + " click"); });
        parent->addChild(widget);
        return widget;
    }

    std::vector<std::string> takeLog() {
        std::vector<std::string> taken;
        // Swapping leaves log_ empty, so a test can check several gestures one after another
        // without seeing earlier lines.
        taken.swap(log_);
        return taken;
    }

    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(WidgetTouchTest, PressAndReleaseInsideIsAClick) {
    recorded(scene_, "w");
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Moved, {160, 170});
    touch(TouchPhase::Ended, {160, 170});
    // By "ended" the highlight is already off, and the click comes as a separate call after it.
    EXPECT_EQ(takeLog(), (Log{"w began lit", "w moved lit", "w ended", "w click"}));
}

TEST_F(WidgetTouchTest, SlidingOffAndReleasingOutsideCancelsWithoutAClick) {
    Widget* widget = recorded(scene_, "w");
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Moved, {400, 150});  // off: still reported, no longer highlighted
    touch(TouchPhase::Moved, {150, 150});  // back on
    touch(TouchPhase::Moved, {400, 400});
    touch(TouchPhase::Ended, {400, 400});
    // The touch stays with the widget that took its start: moves at x = 400, well outside 100 to
    // 200, still arrive there, and only the highlight follows the finger. Where the release
    // happens decides between ended and cancelled.
    EXPECT_EQ(takeLog(), (Log{"w began lit", "w moved", "w moved lit", "w moved", "w cancelled"}));
    EXPECT_FALSE(widget->isHighlighted());

    // A touch the system takes away is cancelled too, even over the widget.
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Cancelled, {150, 150});
    EXPECT_EQ(takeLog(), (Log{"w began lit", "w cancelled"}));
}

TEST_F(WidgetTouchTest, TheFrontMostWidgetThatCanTakeTheTouchGetsIt) {
    struct Case {
        const char* what;
        std::function<void(Widget* front, Panel* frontParent)> arrange;
        Vec2 at;
        const char* winner;  // nullptr: nobody
    };
    // Both widgets cover (150, 150), so a case that takes the front one out should pass the touch
    // to the back one. Doubled about its corner, the front one reaches 300, so (280, 280) hits it
    // but not the back one, which ends at 250. Turned clockwise about (100, 100), it covers x from
    // 100 to 200 and y from 0 to 100, so (160, 60) is inside.
    const Case cases[] = {
        {"the later of two overlapping siblings is in front", [](Widget*, Panel*) {}, {150, 150}, "front"},
        {"a higher z-order wins over the order of arrival",
         [](Widget*, Panel* parent) { parent->setLocalZOrder(-1); },
         {150, 150},
         "back"},
        {"a disabled widget passes the touch on",
         [](Widget* front, Panel*) { front->setEnabled(false); },
         {150, 150},
         "back"},
        {"so does one under a disabled panel",
         [](Widget*, Panel* parent) { parent->setEnabled(false); },
         {150, 150},
         "back"},
        {"an invisible widget gets nothing",
         [](Widget* front, Panel*) { front->setVisible(false); },
         {150, 150},
         "back"},
        {"nor does one under an invisible panel",
         [](Widget*, Panel* parent) { parent->setVisible(false); },
         {150, 150},
         "back"},
        {"a widget that is not touch-enabled lets it through",
         [](Widget* front, Panel*) { front->setTouchEnabled(false); },
         {150, 150},
         "back"},
        {"a clipping panel hides the part of its widget outside it",
         [](Widget*, Panel* parent) {
             // The panel now ends at 130, so (150, 150) is cut off although the front widget
             // itself still reaches 200.
             parent->setContentSize({130, 130});
             parent->setClippingEnabled(true);
         },
         {150, 150},
         "back"},
        {"inside the clipping panel the widget still takes it",
         [](Widget*, Panel* parent) {
             // The same clipping as in the case before, but (120, 120) lies inside both the panel
             // and the front widget.
             parent->setContentSize({130, 130});
             parent->setClippingEnabled(true);
         },
         {120, 120},
         "front"},
        {"the hit test is in the widget's own space: scaled up, it covers more",
         [](Widget* front, Panel*) { front->setScale(2.0f); },
         {280, 280},
         "front"},
        {"rotated by 90 degrees about its corner, it lies below it",
         [](Widget* front, Panel*) { front->setRotation(90.0f); },
         {160, 60},
         "front"},
        {"outside every widget nobody takes it", [](Widget*, Panel*) {}, {280, 280}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The back widget covers (50 … 250)²; the front one (100 … 200)², inside a panel at the origin.
        Widget* back = recorded(scene_, "back", {50, 50});
        // Replaces the 100 x 100 that recorded() gives, so the back widget surrounds the front one
        // on all sides.
        back->setContentSize({200, 200});
        Panel* parent = Panel::create();
        parent->setContentSize({1334, 750});
        // Added after the back widget, so with equal z-orders the panel and all it holds are in
        // front.
        scene_->addChild(parent);
        Widget* front = recorded(parent, "front", {100, 100});
        c.arrange(front, parent);

        touch(TouchPhase::Began, c.at);
        touch(TouchPhase::Ended, c.at);
        // Without a winner the log has to be empty: neither widget may hear even the start of the
        // touch.
        const Log expected = c.winner
                                 ? Log{std::string(c.winner) + " began lit", std::string(c.winner) + " ended",
                                       std::string(c.winner) + " click"}
                                 : Log{};
        EXPECT_EQ(takeLog(), expected);
        // The next case builds its own pair; widgets left here would overlap it and take its
        // touches.
        scene_->removeAllChildren();
    }
}

TEST_F(WidgetTouchTest, AButtonTakesTouchesFromTheStartAnImageOnlyWhenAsked) {
    Button* button = Button::create();
    button->setContentSize({100, 100});
    button->setPosition(150, 150);
    engine::ImageView* image = engine::ImageView::create();
    image->setContentSize({100, 100});
    image->setPosition(450, 150);
    scene_->addChild(button);
    scene_->addChild(image);
    int buttonClicks = 0, imageClicks = 0;
    // These callbacks refer to local counters, while the widgets stay in the scene after the body
    // ends; no touch may be sent to them from then on.
    button->setClickCallback([&](Widget*) { ++buttonClicks; });
    image->setClickCallback([&](Widget*) { ++imageClicks; });

    for (Vec2 at : {Vec2{150, 150}, Vec2{450, 150}}) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    EXPECT_EQ(buttonClicks, 1);
    // Having a click callback is not enough: the image ignores touches until it is touch-enabled.
    EXPECT_EQ(imageClicks, 0);

    // Enabled while already in the scene, so the switch has to take effect without adding the
    // image again.
    image->setTouchEnabled(true);
    touch(TouchPhase::Began, {450, 150});
    touch(TouchPhase::Ended, {450, 150});
    EXPECT_EQ(imageClicks, 1);
}

TEST_F(WidgetTouchTest, AWidgetMayLeaveTheSceneFromItsOwnCallback) {
    // A dialog's cancel button closes the dialog: the widget goes while its release is reported,
    // and the click that follows still runs.
    Panel* dialog = Panel::create();
    scene_->addChild(dialog);
    Widget* close = recorded(dialog, "close");
    // Replaces the callback set by recorded(), so the lines of this test carry no "lit"; the click
    // callback stays as it was.
    close->setTouchCallback([this](Widget* w, Widget::TouchEvent event) {
        log_.push_back(w->name() + " " + eventName(event));
        // The parent is the dialog, so the whole branch leaves the scene while the button's
        // release is still being handled.
        if (event == Widget::TouchEvent::Ended) w->parent()->removeFromParent();
    });
    // Empties the pool before the touch, so that its references do not keep the dialog and button
    // alive through their removal and hide a use after release.
    engine::AutoreleasePool::instance().drain();

    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Ended, {150, 150});
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(takeLog(), (Log{"close began", "close ended", "close click"}));
    EXPECT_TRUE(scene_->children().empty());

    // Nothing is left that could still hear the next touch.
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Ended, {150, 150});
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(WidgetTouchTest, AWidgetMovedToAnotherParentStillTakesTouches) {
    Widget* widget = recorded(scene_, "w");
    // Removal drops the old parent's reference, so this one keeps the widget alive until the panel
    // holds it; releasing before addChild could destroy it.
    widget->retain();
    widget->removeFromParent();  // cleans up: its listener goes
    Panel* panel = Panel::create();
    scene_->addChild(panel);
    // The removal took the listener away, so joining the running scene again has to register a new
    // one for the touches below to arrive.
    panel->addChild(widget);
    widget->release();

    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Ended, {150, 150});
    EXPECT_EQ(takeLog(), (Log{"w began lit", "w ended", "w click"}));
}

TEST_F(WidgetTouchTest, LookupByNameIsDepthFirstAndReturnsTheFirstWidget) {
    // root ─┬─ box ── inner ── "dup" (deep, first in depth-first order)
    //       ├─ "dup" (shallow, later)
    //       ├─ sprite "pen" (not a widget) ── widget "pen"
    //       └─ widget "root-name"
    Node* root = Node::create();
    root->setName("root");
    Node* box = Node::create();
    Node* inner = Widget::create();
    Widget* deep = Widget::create();
    deep->setName("dup");
    inner->addChild(deep);
    box->addChild(inner);
    root->addChild(box);
    Widget* shallow = Widget::create();
    shallow->setName("dup");
    root->addChild(shallow);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setName("pen");
    Widget* pen = Widget::create();
    pen->setName("pen");
    sprite->addChild(pen);
    root->addChild(sprite);

    // The box branch is searched to the bottom before its later sibling. A search level by level
    // would return the shallow one, a direct child of root.
    EXPECT_EQ(engine::findWidgetByName(root, "dup"), deep);
    EXPECT_EQ(engine::findWidgetByName(box, "dup"), deep);
    // The sprite has the right name but is no widget, so it is passed over while its children are
    // still searched.
    EXPECT_EQ(engine::findWidgetByName(root, "pen"), pen);
    // The start node does carry this name, but it is a plain node, so it does not count as a
    // match.
    EXPECT_EQ(engine::findWidgetByName(root, "root"), nullptr);
    EXPECT_EQ(engine::findWidgetByName(root, "missing"), nullptr);
    EXPECT_EQ(engine::findWidgetByName(nullptr, "dup"), nullptr);
}

}  // namespace
}  // namespace qztest
