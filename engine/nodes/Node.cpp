// Node: hierarchy, transforms, life cycle and the bridges to the scheduler, the action manager and
// the event dispatcher.
#include "engine/nodes/Node.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
// Implements the scene tree: each node holds a reference on its children and a plain pointer back
// to its parent. Adding a child to a running node enters it at once, and removing it runs the exit
// hooks, then the optional clean-up, then drops the reference. Timers, actions and listeners live
// in the Director's managers, keyed by the node, and are paused or resumed as it exits or enters.
// Local transforms and child order are recomputed lazily behind dirty flags, and visit uses both
// to draw the subtree.
Node::Node() = default;

// Children may outlive this node if someone else holds them, so their parent pointer is cleared
// before the parent's reference is released.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // A node that was never cleaned up (e.g. freed without being added) must leave nothing behind
    // that could call it later.
    Director& director = Director::instance();
    director.scheduler().unscheduleAllForTarget(this);
    director.eventDispatcher().removeEventListenersForTarget(this);
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// ============================================================================================
// Geometry
// ============================================================================================

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

// The anchor in points depends on both anchor and size, so this setter and setContentSize each
// recompute it. A 200 by 100 node anchored at (0.5, 0.5) gets (100, 50).
void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    anchorInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    anchorInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    markTransformDirty();
}

// Recursion climbs only while the parent cascades; the first one that does not cuts off everything
// above it. Opacity 128 under a cascading parent displayed at 128 shows as about 64.
std::uint8_t Node::displayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return mulDiv255(opacity_, parent_->displayedOpacity());
}

// Follows the same climb as displayedOpacity, channel by channel, but under its own cascade flag.
Color3B Node::displayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->displayedColor();
    return {mulDiv255(color_.r, p.r), mulDiv255(color_.g, p.g), mulDiv255(color_.b, p.b)};
}

// ============================================================================================
// Hierarchy
// ============================================================================================

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The other overloads all end here through a virtual call, so overriding this one catches every
// way of adding a child.
void Node::addChild(Node* child, int localZOrder) {
    QZ_ASSERT_ENGINE_THREAD("addChild");
    QZ_ASSERT(child != nullptr, "addChild: child is null");
    QZ_ASSERT(child->parent_ == nullptr, "addChild: child already has a parent");
    QZ_ASSERT(child != this, "addChild: a node cannot be its own child");
    // The child is linked before its hooks run, so onEnter can already see its parent.
    insertChild(child, localZOrder);
    // Under a parent that is not running, the child waits for that parent's own onEnter to reach
    // it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    QZ_ASSERT(child != nullptr, "addChild: child is null");
    // The tag is set before adding, because adding may run onEnter, which can then read it.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    QZ_ASSERT(child != nullptr, "addChild: child is null");
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This is the parent's reference; detachChild or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenSorted_ = false;
}

// Null and nodes that are not children of this one are ignored, which lets the lookups by tag and
// name pass on a failed search.
void Node::removeChild(Node* child, bool cleanup) {
    QZ_ASSERT_ENGINE_THREAD("removeChild");
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The exit hooks run while the child is still linked, so they can reach its parent and
    // siblings.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the list; find the child again before erasing.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A hook has already detached the child and released the parent's reference, so going on
        // would release it twice.
        if (it == children_.end()) return;
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Released last, since this may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

// Works from the back, where erasing shifts no other child, and looks at the list afresh on each
// pass, so children added by exit hooks are removed too.
void Node::removeAllChildren(bool cleanup) {
    QZ_ASSERT_ENGINE_THREAD("removeAllChildren");
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// If the parent held the last reference, this node is destroyed during the call and must not be
// used afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only, in their current order; with duplicate tags the match can change
// after a sort.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct match on the second.
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A fresh stamp places the node after the siblings already at its new z-order. Setting the
    // same z again returns above and keeps its place.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::sortAllChildren() {
    // Adding a child or changing its z-order only clears the flag, so many changes before a frame
    // cost one sort.
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

// ============================================================================================
// Transforms
// ============================================================================================

AffineTransform Node::nodeToParentTransform() const {
    // Setters of position, anchor, size, scale and rotation only mark the matrix dirty; it is
    // rebuilt here on the next request.
    if (transformDirty_) {
        // translate(position) · rotate(-rotation) · scale · translate(-anchor)
        float radians = -degreesToRadians(rotation_);
        // The angle is negated because rotation counts clockwise. At 90 degrees the cosine is
        // about 0 and the sine -1, so the node's x axis points down its parent's y axis.
        float co = std::cos(radians);
        float si = std::sin(radians);
        float a = co * scaleX_, b = si * scaleX_;
        float c = -si * scaleY_, d = co * scaleY_;
        float ax = anchorInPoints_.x, ay = anchorInPoints_.y;
        // The translation puts the anchor exactly at the position. With position (100, 50), anchor
        // (20, 10) in points, scale 2 and no rotation it is (60, 30), and the anchor maps to 2 *
        // 20 + 60 = 100 and 2 * 10 + 30 = 50.
        transform_ = {a, b, c, d, position_.x - (a * ax + c * ay), position_.y - (b * ax + d * ay)};
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so it applies after the transforms below it. The
    // product is not cached, so moving an ancestor needs no notice to its descendants.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // For a 200 by 100 node anchored at its centre, the world point over that centre is (100, 50)
    // in node space and (0, 0) here.
    return convertToNodeSpace(worldPoint) - anchorInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints_);
}

// Only this node's own content rectangle counts; children reaching beyond it do not enlarge the
// box.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// ============================================================================================
// Life cycle
// ============================================================================================

namespace {
// Hooks may add or remove children; walk a retained snapshot so none is skipped or freed under us.
template <typename Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    std::vector<Node*> snapshot(children);
    for (Node* child : snapshot) child->retain();
    // A child that an earlier hook removed is still called. One added meanwhile is not in the
    // snapshot; if the parent is running, addChild has already entered it.
    for (Node* child : snapshot) fn(child);
    for (Node* child : snapshot) child->release();
}
}  // namespace

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their hooks is entered by
    // addChild, and work scheduled from now on starts unpaused.
    running_ = true;
    Director& director = Director::instance();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
    director.eventDispatcher().resumeEventListenersForTarget(this);
    forEachChildSafely(children_, [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

// Timers, actions and listeners are paused, not removed, so a node taken out without clean-up
// resumes them when it enters again.
void Node::onExit() {
    Director& director = Director::instance();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    director.eventDispatcher().pauseEventListenersForTarget(this);
    running_ = false;
    forEachChildSafely(children_, [](Node* child) { child->onExit(); });
}

// Does not depend on the running state, and reaches the subtree even when this node never entered.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().eventDispatcher().removeEventListenersForTarget(this);
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

// ============================================================================================
// Time
// ============================================================================================

void Node::scheduleUpdate(int priority) {
    // Scheduled paused while the node is not running; onEnter resumes it. The callback holds a
    // plain pointer to this node, so it must be unscheduled before the node is gone, as the
    // destructor does.
    Director::instance().scheduler().scheduleUpdate(this, priority, !running_,
                                                    [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(this, key, interval, Scheduler::kRepeatForever, 0.0f,
                                              !running_, std::move(callback));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 with no repeats leaves the delay alone to decide when the single call comes.
    Director::instance().scheduler().schedule(this, key, 0.0f, 0, delay, !running_, std::move(callback));
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAllForTarget(this); }

// ============================================================================================
// Actions
// ============================================================================================

Action* Node::runAction(Action* action) {
    QZ_ASSERT(action != nullptr, "runAction: action is null");
    // An action given to a node outside the running scene is added paused and starts moving after
    // onEnter.
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) {
    Director::instance().actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// ============================================================================================
// Drawing
// ============================================================================================

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, not just this node.
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    // The loops below rely on this order, with all negative z-orders in front.
    sortAllChildren();
    // Both loops share the index. With z-orders -2, -1, 0 and 5 the first stops at index 2, this
    // node draws, and the second carries on from there.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
