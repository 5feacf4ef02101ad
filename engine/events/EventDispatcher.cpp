// The event dispatcher: service order, touch claiming and swallowing, and listener bookkeeping
// that stays safe while callbacks add and remove listeners.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/scene/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/TouchListeners.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {

using ListenersByNode = std::unordered_map<const Node*, std::vector<EventListener*>>;

// Walks the subtree in exactly the reverse of drawing order (children with z >= 0 back to front,
// the node, then the children with negative z), moving each node's listeners into `out`.
void appendFrontToBack(Node* node, ListenersByNode& pending, std::vector<EventListener*>& out) {
    // The walk relies on child order, so children added or re-ordered since the last frame must be
    // sorted first.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->children();
    // One index serves both loops. With children at z -1, 0 and 2, the first loop visits 2 and 0
    // and stops at -1; the node's own listeners follow, and the second loop visits -1.
    std::size_t i = children.size();
    for (; i > 0 && !pending.empty() && children[i - 1]->localZOrder() >= 0; --i) {
        appendFrontToBack(children[i - 1], pending, out);
    }
    auto own = pending.find(node);
    if (own != pending.end()) {
        // A node's own listeners keep their registration order. Erasing the node from `pending`
        // lets the walk stop as soon as every node with listeners has been found.
        out.insert(out.end(), own->second.begin(), own->second.end());
        pending.erase(own);
    }
    for (; i > 0 && !pending.empty(); --i) appendFrontToBack(children[i - 1], pending, out);
}

void serve(TouchOneByOneListener& listener, TouchPhase phase, const Touch& touch) {
    switch (phase) {
        case TouchPhase::Began:
            break;  // claiming is handled by the caller
        case TouchPhase::Moved:
            if (listener.onMoved) listener.onMoved(touch);
            break;
        case TouchPhase::Ended:
            if (listener.onEnded) listener.onEnded(touch);
            break;
        case TouchPhase::Cancelled:
            if (listener.onCancelled) listener.onCancelled(touch);
            break;
    }
}

// Returns a reference into the listener, which stays valid during the call because dispatch defers
// releases. Cancelled leaves the switch by `break`, so every path ends in a return.
const TouchAllAtOnceListener::Callback& callbackFor(const TouchAllAtOnceListener& listener,
                                                    TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return listener.onBegan;
        case TouchPhase::Moved:
            return listener.onMoved;
        case TouchPhase::Ended:
            return listener.onEnded;
        case TouchPhase::Cancelled:
            break;
    }
    return listener.onCancelled;
}

}  // namespace

// Held by every dispatch (they nest: a callback may dispatch a custom event) and by bulk removals.
// Listeners removed meanwhile are released when the outermost scope closes, so no list being
// walked, and no callback being run, ever points at a freed listener.
class EventDispatcher::DeferReleases {
public:
    explicit DeferReleases(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {
        ++dispatcher_.busyDepth_;
    }
    // The depth drops before anything is released, so a destructor that removes more listeners
    // finds the dispatcher idle and releases them directly. With a custom event sent from a touch
    // callback, the depth goes 1, 2, 1, 0 and only the last step releases.
    ~DeferReleases() {
        if (--dispatcher_.busyDepth_ == 0) dispatcher_.releaseRemoved();
    }
    DeferReleases(const DeferReleases&) = delete;
    DeferReleases& operator=(const DeferReleases&) = delete;

private:
    EventDispatcher& dispatcher_;
};

// Gives back the reference that add() took on each listener still registered.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration -----------------------------------------------------------------------------

void EventDispatcher::addEventListenerForNode(EventListener* listener, Node* node) {
    QZ_ASSERT(node != nullptr, "a scene-graph listener needs a node");
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    QZ_ASSERT(priority != 0, "fixed priority 0 is the place of the scene-graph listeners");
    add(listener, nullptr, priority);
}

// Takes one reference per registration, which detach() gives back either directly or through
// releaseRemoved(). The assertion on `registered_` keeps a listener in the list at most once,
// which the single erase in detach() depends on.
void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    QZ_ASSERT(listener != nullptr, "adding a null listener");
    QZ_ASSERT(!listener->registered_, "listener registered twice");
    QZ_ASSERT(listener->type() != EventListener::Type::TouchOneByOne ||
                  static_cast<TouchOneByOneListener*>(listener)->onBegan,
              "a one-by-one touch listener needs a began callback");
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // A node that is not on stage yet resumes its listeners when it enters.
    listener->paused_ = node != nullptr && !node->isRunning();
    // Service orders are copies, so adding during a callback does not disturb the walk in
    // progress. An order built later does include the newcomer: an all-at-once listener added from
    // a one-by-one callback can still hear the same touches.
    listeners_.push_back(listener);
}

// Null and already removed listeners are ignored, so removing twice is harmless to the reference
// count.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener != nullptr && listener->registered_) detach(listener);
}

void EventDispatcher::removeAllEventListeners() {
    DeferReleases scope(*this);
    while (!listeners_.empty()) detach(listeners_.back());
    // A touch dispatch in progress still walks its fingers' records.
    if (dispatchingTouches_) {
        // The records stay until dispatchTouches() has finished with its pointers to them, and it
        // clears them at its end.
        forgetTouchesAfterDispatch_ = true;
    } else {
        touches_.clear();
    }
}

// The listener must be registered, since the erase below needs to find it. All bookkeeping is
// finished before the release, because that may destroy the listener and run code that calls back
// into the dispatcher.
void EventDispatcher::detach(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    listeners_.erase(std::find(listeners_.begin(), listeners_.end(), listener));
    // Drops the listener from every finger it has claimed, so later moves and ends of those
    // touches no longer look for it.
    for (auto& entry : touches_) {
        auto& claimers = entry.second.claimers;
        claimers.erase(std::remove(claimers.begin(), claimers.end(), listener), claimers.end());
    }
    // A dispatch in progress may still hold the listener in its service order, or be running
    // the very callback that removed it.
    if (busyDepth_ > 0) {
        removedWhileBusy_.push_back(listener);
    } else {
        listener->release();
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, false, recursive);
}

// Pausing is a plain flag and not a count: one resume undoes any number of pauses. Each visited
// node scans the whole listener list, so a recursive call costs nodes times listeners.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == target) listener->paused_ = paused;
    }
    if (recursive) {
        for (Node* child : target->children()) setPausedForTarget(child, paused, true);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    // The recursion below opens nested scopes, so nothing is released until the whole subtree is
    // done. No destructor can change a child list while it is being walked.
    DeferReleases scope(*this);
    // Collected first because detach() erases from `listeners_`, which would invalidate the loop
    // over it.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : listeners_) {
        if (listener->node_ == target) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) detach(listener);
    if (recursive) {
        for (Node* child : target->children()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::releaseRemoved() {
    // Releasing may destroy nodes captured by a callback, and they remove further listeners into
    // the fresh list, released by their own scope.
    std::vector<EventListener*> removed;
    removed.swap(removedWhileBusy_);
    for (EventListener* listener : removed) listener->release();
}

// --- service order ----------------------------------------------------------------------------

std::vector<EventListener*> EventDispatcher::serviceOrder(EventListener::Type type,
                                                          const std::string* eventName) const {
    // The result runs from negative priorities through the scene, front to back, to positive
    // priorities. Fixed priorities 5, -1 and -3 plus one listener on a scene node give -3, -1, the
    // node's listener, 5.
    std::vector<EventListener*> order;
    std::vector<EventListener*> afterScene;
    ListenersByNode byNode;
    for (EventListener* listener : listeners_) {
        if (listener->type() != type) continue;
        // The cast relies on callers passing a name only together with the Custom type.
        if (eventName != nullptr && static_cast<CustomEventListener*>(listener)->eventName() != *eventName) {
            continue;
        }
        if (listener->node_ != nullptr) {
            byNode[listener->node_].push_back(listener);
        } else {
            (listener->fixedPriority_ < 0 ? order : afterScene).push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // The sort is stable, so listeners of equal priority are served in the order they were
    // registered.
    std::stable_sort(order.begin(), order.end(), byPriority);
    std::stable_sort(afterScene.begin(), afterScene.end(), byPriority);
    // Listeners of nodes outside the running scene are left out here.
    Scene* scene = Director::instance().runningScene();
    // Without a running scene only the fixed-priority listeners are served.
    if (scene != nullptr && !byNode.empty()) appendFrontToBack(scene, byNode, order);
    order.insert(order.end(), afterScene.begin(), afterScene.end());
    return order;
}

// --- touches ----------------------------------------------------------------------------------

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    QZ_ASSERT_ENGINE_THREAD("dispatchTouches");
    QZ_ASSERT(!dispatchingTouches_, "touches dispatched from inside a touch callback");
    // Must come before `dispatchingTouches_` is set, because it calls this function again with
    // Cancelled and would trip the assertion above. That inner call does not recurse further.
    if (phase == TouchPhase::Began) cancelTouchesStillDown(points);

    DeferReleases scope(*this);
    dispatchingTouches_ = true;
    std::vector<ActiveTouch*> touches = track(phase, points);
    if (!touches.empty()) {
        std::vector<EventListener*> oneByOne;
        // Only a beginning touch needs this order; later phases go to the claimers recorded then.
        // It is built once and shared by all fingers in the report.
        if (phase == TouchPhase::Began) oneByOne = serviceOrder(EventListener::Type::TouchOneByOne, nullptr);
        std::vector<Touch> unswallowed;
        for (ActiveTouch* active : touches) {
            if (phase == TouchPhase::Began) {
                claim(*active, oneByOne);
            } else {
                serveClaimers(*active, phase);
            }
            // `swallowed` stays with the finger's record, so its moves and its end are withheld as
            // well. If fingers 1 and 2 go down and 1 is swallowed, the all-at-once listeners
            // receive just finger 2 in every phase.
            if (!active->swallowed) unswallowed.push_back(active->touch);
        }
        if (!unswallowed.empty()) {
            // This order is built after the one-by-one callbacks have run, so it reflects the
            // listeners and the scene as those callbacks left them.
            for (EventListener* listener : serviceOrder(EventListener::Type::TouchAllAtOnce, nullptr)) {
                if (!listener->isLive()) continue;
                const auto& callback = callbackFor(*static_cast<TouchAllAtOnceListener*>(listener), phase);
                if (callback) callback(unswallowed);
            }
        }
        // The records go only after both kinds of listener were served, since both still need them
        // for the final phase.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            for (ActiveTouch* active : touches) touches_.erase(active->touch.id);
        }
    }
    dispatchingTouches_ = false;
    if (forgetTouchesAfterDispatch_) {
        forgetTouchesAfterDispatch_ = false;
        touches_.clear();
    }
}

// A finger reported as beginning while its record still exists has lost its end. Its claimers get
// a cancel at the last known location, not the new one, and the record is erased so that track()
// can start a fresh one.
void EventDispatcher::cancelTouchesStillDown(const std::vector<TouchPoint>& points) {
    std::vector<TouchPoint> stale;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (it != touches_.end()) stale.push_back({point.id, it->second.touch.location});
    }
    if (!stale.empty()) dispatchTouches(TouchPhase::Cancelled, stale);
}

// Turns reported points into finger records: Began creates them, the other phases update them, and
// ids without a record are skipped. The returned pointers require that `touches_` does not move
// its entries when more are inserted.
std::vector<EventDispatcher::ActiveTouch*> EventDispatcher::track(TouchPhase phase,
                                                                  const std::vector<TouchPoint>& points) {
    std::vector<ActiveTouch*> tracked;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) continue;  // the same id twice in one report
            ActiveTouch& active = touches_[point.id];
            // All three locations start at the same point, so a new touch shows no movement.
            active.touch = Touch{point.id, point.location, point.location, point.location};
            tracked.push_back(&active);
        } else if (it != touches_.end()) {
            // An id repeated in one report counts once and its first point wins. A second pass
            // would overwrite the previous location and serve the finger twice.
            if (std::find(tracked.begin(), tracked.end(), &it->second) != tracked.end()) continue;
            Touch& touch = it->second.touch;
            // The old location is saved before it is overwritten: a finger at x 10 reported at 15
            // and then at 22 ends with previous 15 and current 22.
            touch.previousLocation = touch.location;
            touch.location = point.location;
            tracked.push_back(&it->second);
        }
    }
    return tracked;
}

// Offers a new touch to each listener in turn. Several may claim it, until one that swallows ends
// the walk, so listeners behind that one never learn of the touch.
void EventDispatcher::claim(ActiveTouch& active, const std::vector<EventListener*>& order) {
    for (EventListener* listener : order) {
        // The order was fixed before the first callback ran, so each listener's state is checked
        // again just before its turn.
        if (!listener->isLive()) continue;
        auto* oneByOne = static_cast<TouchOneByOneListener*>(listener);
        if (!oneByOne->onBegan(active.touch)) continue;
        // A listener that removed itself while claiming gets nothing more of this touch.
        if (oneByOne->registered_) active.claimers.push_back(oneByOne);
        // Applies even when the listener has just removed itself; it can still be read because its
        // release is deferred.
        if (oneByOne->swallowsTouches()) {
            active.swallowed = true;
            return;
        }
    }
}

void EventDispatcher::serveClaimers(ActiveTouch& active, TouchPhase phase) {
    // A copy: callbacks may remove claimers. Removed ones stay allocated until the dispatch ends.
    const std::vector<TouchOneByOneListener*> claimers = active.claimers;
    for (TouchOneByOneListener* listener : claimers) {
        if (listener->isLive()) serve(*listener, phase, active.touch);
    }
}

// --- keys and custom events -------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    QZ_ASSERT_ENGINE_THREAD("dispatchKey");
    DeferReleases scope(*this);
    for (EventListener* listener : serviceOrder(EventListener::Type::Keyboard, nullptr)) {
        if (!listener->isLive()) continue;
        auto* keyboard = static_cast<KeyboardListener*>(listener);
        const auto& callback = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) callback(code);
    }
}

// Callbacks run before this returns, so the payload has to outlive the call only if one of them
// stores the pointer. Unlike touches, custom events may be sent from inside another dispatch.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    QZ_ASSERT_ENGINE_THREAD("dispatchCustomEvent");
    DeferReleases scope(*this);
    for (EventListener* listener : serviceOrder(EventListener::Type::Custom, &eventName)) {
        if (!listener->isLive()) continue;
        auto* custom = static_cast<CustomEventListener*>(listener);
        if (custom->onEvent) custom->onEvent(userData);
    }
}

}  // namespace engine
