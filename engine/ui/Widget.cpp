// Widget: touch claiming, the press/release protocol, dimming and the lookup by name.
#include "engine/ui/Widget.h"

#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListeners.h"

namespace engine {

// Turns dispatcher touches into widget events. Enabling touch or entering the scene registers one
// listener, whose began handler decides whether the widget claims the touch; the later handlers
// then update the highlight and report to the callbacks. The same file holds the dimmed colour
// that subclasses draw with and a recursive search for widgets by name.
Widget::Widget() = default;

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The node's own destructor removes the listener from the dispatcher.
Widget::~Widget() = default;

// ============================================================================================
// Touch handling
// ============================================================================================

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        Director::instance().eventDispatcher().removeEventListener(listener_.get());
        // Once the listener is removed, no later touch may arrive to clear the highlight of a
        // press in progress.
        highlighted_ = false;
    }
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up on removal drops the node's listeners; a widget added again must still hear touches.
    if (touchEnabled_) registerListener();
}

void Widget::registerListener() {
    // Created once and reused each time touch is switched on again. The handlers capture a bare
    // `this`: the widget owns the listener, so a counted reference back would form a cycle that
    // keeps both alive.
    if (!listener_) {
        listener_ = TouchOneByOneListener::create();
        listener_->setSwallowTouches(true);
        listener_->onBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
        listener_->onMoved = [this](const Touch& touch) { onTouchMoved(touch); };
        listener_->onEnded = [this](const Touch& touch) { onTouchEnded(touch); };
        listener_->onCancelled = [this](const Touch&) { onTouchCancelled(); };
    }
    // Both setTouchEnabled and onEnter lead here, so a widget enabled before it enters the scene
    // would otherwise be added twice.
    if (!listener_->isRegistered())
        Director::instance().eventDispatcher().addEventListenerForNode(listener_.get(), this);
}

bool Widget::takesTouches() const {
    if (!touchEnabled_) return false;
    // The walk starts at the widget itself, so its own flags count too. Ancestors that are not
    // widgets have no enabled state and are tested for visibility only.
    for (const Node* node = this; node; node = node->parent()) {
        if (!node->isVisible()) return false;
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->enabled_) return false;
    }
    return true;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // Maps the point into the tested node's own space, so each clipping panel is checked under its
    // own scale and rotation. In a 100 x 50 panel, a point that maps to (120, 10) is outside.
    auto inside = [worldPoint](const Node* node) {
        return Rect(Vec2{}, node->contentSize()).containsPoint(node->convertToNodeSpace(worldPoint));
    };
    if (!inside(this)) return false;
    for (const Node* node = parent(); node; node = node->parent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->clipsChildren() && !inside(widget)) return false;
    }
    return true;
}

// The callbacks may remove this widget from the scene (closing a dialog); it stays alive until the
// handler returns.
bool Widget::onTouchBegan(const Touch& touch) {
    // Enabled and visible are asked only here. Moves and releases look at hitTest alone, so
    // changing those flags during a press does not end it.
    if (!takesTouches() || !hitTest(touch.location)) return false;
    RefPtr<Widget> keepAlive(this);
    // Set before the report, so the callback already sees the pressed state.
    highlighted_ = true;
    report(TouchEvent::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    highlighted_ = hitTest(touch.location);
    report(TouchEvent::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    highlighted_ = false;
    if (!hitTest(touch.location)) {
        report(TouchEvent::Cancelled);
        return;
    }
    report(TouchEvent::Ended);
    // Read after the Ended report, so a touch callback that replaces or clears the click callback
    // takes effect for this same release.
    if (clickCallback_) {
        ClickCallback click = clickCallback_;  // the callback may replace itself
        click(this);
    }
}

void Widget::onTouchCancelled() {
    RefPtr<Widget> keepAlive(this);
    highlighted_ = false;
    report(TouchEvent::Cancelled);
}

void Widget::report(TouchEvent event) {
    if (!touchCallback_) return;
    // Runs a copy, because the callback may set a new one and would otherwise destroy the function
    // being executed.
    TouchCallback callback = touchCallback_;
    callback(this, event);
}

// ============================================================================================
// Size and look
// ============================================================================================

void Widget::setSizeFromContent(bool on) {
    sizeFromContent_ = on;
    // Switching off leaves the current size as it is; only switching on measures at once.
    if (on) fitToContent();
}

Color3B Widget::lookColor() const {
    const Color3B color = displayedColor();
    if (bright_) return color;
    // Each channel is scaled by 128/255, so 255 becomes 128 and 0 stays 0. Opacity is not part of
    // the dimming.
    return {mulDiv255(color.r, kDimmedGrey), mulDiv255(color.g, kDimmedGrey), mulDiv255(color.b, kDimmedGrey)};
}

// ============================================================================================
// Lookup
// ============================================================================================

Widget* findWidgetByName(const Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (Node* child : root->children()) {
        if (child->name() == name) {
            if (auto* widget = dynamic_cast<Widget*>(child)) return widget;
        }
        // Also reached when the child has the name but is not a widget: its subtree is still
        // searched, so a button "ok" inside a plain node "ok" is found.
        if (Widget* found = findWidgetByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace engine
