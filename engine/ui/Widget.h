// Widget: the base of every node a layout file makes interactive (panels, images, buttons, texts,
// loading bars), and the touch handling they share.
//
// A touch-enabled widget serves one swallowing one-by-one listener at its place in the scene graph,
// so the front-most widget under a finger is asked first. It claims a touch that begins inside its
// content rectangle (in its own node space, so scale and rotation count) while it and every widget
// above it are enabled, it and every node above it are visible, and every clipping panel above it
// contains the point; otherwise the touch passes on to what lies behind. A claimed touch is reported
// to the touch callback as began, then moved wherever the finger goes, then ended when released
// inside or cancelled when released outside (or taken away); ended also runs the click callback.
// While pressed the widget is highlighted whenever the finger is inside.
//
// Enabled decides touches only; bright decides the look: a widget that is not bright is drawn
// dimmed (its picture's colour halved; a button shows its disabled image instead when it has one).
// Widgets pass their colour and opacity on to their children, so fading a panel fades its content.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class TouchOneByOneListener;
struct Touch;

class Widget : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Widget*, TouchEvent)>;
    using ClickCallback = std::function<void(Widget*)>;

    // The colour a widget that is not bright multiplies its picture with.
    static constexpr std::uint8_t kDimmedGrey = 128;
    // The font size of texts and button titles that are given none.
    static constexpr float kDefaultFontSize = 24.0f;

    static Widget* create();
    bool init() override;

    // Off by default (buttons switch it on).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }

    // One callback of each kind; setting one replaces the previous.
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void setClickCallback(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a touch at this world point lands on the widget: inside its content rectangle and
    // inside every clipping panel above it. Visibility and enabled state are not considered.
    bool hitTest(Vec2 worldPoint) const;
    // Panels that clip their children to their rectangle say so; touches follow the clipping.
    virtual bool clipsChildren() const { return false; }

    // Image views, buttons, loading bars and texts take their size from what they show while this
    // is on (the default); off, they keep the size they are given and stretch their picture over
    // it (a text lays itself out inside it). Plain widgets and panels always keep their size.
    void setSizeFromContent(bool on);
    bool isSizeFromContent() const { return sizeFromContent_; }

    void onEnter() override;

    Widget();

protected:
    ~Widget() override;  // out of line: the listener's type is only declared here
    // Sets the content size to what the widget shows; nothing for widgets that show nothing.
    virtual void fitToContent() {}
    // The widget's displayed colour, dimmed while it is not bright: what its pictures are tinted with.
    Color3B lookColor() const;

private:
    void registerListener();
    bool takesTouches() const;
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled();
    void report(TouchEvent event);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool sizeFromContent_ = true;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<TouchOneByOneListener> listener_;
};

// The first widget named `name` in a depth-first search of the subtree under `root` (children in
// their order, each child's subtree before the next child; `root` itself is not a candidate).
// Nodes of other kinds that carry the name are passed over. nullptr when there is none.
Widget* findWidgetByName(const Node* root, const std::string& name);

}  // namespace engine
