// Node: the scene graph's element. Position, anchor, size, scale, rotation, z-order, children,
// actions, scheduled updates and the conversions between node space and world space.
//
// Local transform: translate(position) · rotate(-rotation) · scale(scaleX, scaleY) · translate(-anchor
// in points). Rotation is in degrees, clockwise positive. World transform = parent's world transform
// times the local transform. Children are kept in the order they arrived and sorted stably by local
// z-order before they are drawn or asked for touches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // --- geometry -------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 position() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

    // A fraction of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchorPoint_; }
    Vec2 anchorPointInPoints() const { return anchorInPoints_; }

    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // Only meaningful when both scales are equal; returns scaleX.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    void setRotation(float degreesClockwise);
    float rotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- colour and opacity ---------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B color() const { return color_; }
    // When on, this node's opacity / colour multiply into what its children show.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // The opacity and colour this node is drawn with, after its cascading ancestors.
    std::uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // --- identity -------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    // Free slot for the owner's data; not retained.
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

    // --- hierarchy ------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removing with clean-up also stops the child's actions, schedules and listeners.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // First match in a depth-first search of the whole subtree (not this node itself).
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childrenCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    void setLocalZOrder(int z);
    int localZOrder() const { return localZOrder_; }
    // Stable sort by local z-order; ties keep their order of arrival.
    void sortAllChildren();

    // --- transforms -----------------------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space.
    virtual Rect boundingBox() const;

    // --- life cycle -----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- time -----------------------------------------------------------------------------
    // Calls update(dt) once per frame while the node is running.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed repeating callback on this node's clock; the same key replaces the pending one.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions --------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- drawing --------------------------------------------------------------------------
    // Visits the subtree in drawing order: children with negative z, this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Emits this node's own draw commands. The base node draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // A global counter stamped when the node is added or re-ordered: ties in z-order keep it.
    unsigned orderOfArrival() const { return orderOfArrival_; }

    Node();

protected:
    ~Node() override;
    void markTransformDirty() { transformDirty_ = true; }

private:
    // The running engine's order-of-arrival counter (engine/context).
    static unsigned nextOrderOfArrival();
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    bool childrenSorted_ = true;

    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace engine
