// The event dispatcher: delivers touches, keys and custom events to registered listeners.
//
// Service order for every kind of event: fixed priorities below zero (lower first), then the
// listeners attached to nodes of the running scene, front-most node first (the reverse of drawing
// order), then fixed priorities above zero. Equal priorities, and several listeners on one node,
// are served in the order they were registered. Listeners of nodes that are not running hear
// nothing.
//
// Listeners may be added and removed from inside any callback: a removed listener is never called
// again, not even later in the same dispatch; an added one is first served by the next dispatch.
// The dispatcher retains its listeners and keeps removed ones alive until the dispatch that removed
// them has finished, so a listener may remove itself from its own callback.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;
class TouchOneByOneListener;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- registration ---------------------------------------------------------------------
    // Serves `listener` at `node`'s place in the scene graph; it is removed with the node.
    void addEventListenerForNode(EventListener* listener, Node* node);
    // `priority` must not be 0, the place of the scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Removing a listener that is not registered does nothing.
    void removeEventListener(EventListener* listener);
    // A clean slate: also forgets the fingers still down, so their later reports are ignored.
    void removeAllEventListeners();

    // Called by nodes as they leave and enter the stage, and are cleaned up or destroyed.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    // --- dispatch (from the host, on the engine thread) -----------------------------------
    // Points of the same phase reported together, in design points. A "began" for an id that is
    // still down cancels the old touch first; other phases for unknown ids are ignored.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    struct ActiveTouch {
        Touch touch;
        // The one-by-one listeners that claimed this touch, in the order they were served.
        std::vector<TouchOneByOneListener*> claimers;
        bool swallowed = false;
    };
    class DeferReleases;

    void add(EventListener* listener, Node* node, int priority);
    void detach(EventListener* listener);
    void setPausedForTarget(Node* target, bool paused, bool recursive);
    // Registered listeners of one type (and event name, for custom events) in service order.
    std::vector<EventListener*> serviceOrder(EventListener::Type type, const std::string* eventName) const;
    std::vector<ActiveTouch*> track(TouchPhase phase, const std::vector<TouchPoint>& points);
    void cancelTouchesStillDown(const std::vector<TouchPoint>& points);
    void claim(ActiveTouch& active, const std::vector<EventListener*>& order);
    void serveClaimers(ActiveTouch& active, TouchPhase phase);
    void releaseRemoved();

    std::vector<EventListener*> listeners_;  // retained, in order of registration
    std::map<int, ActiveTouch> touches_;     // fingers down, by id
    std::vector<EventListener*> removedWhileBusy_;
    int busyDepth_ = 0;
    bool dispatchingTouches_ = false;
    bool forgetTouchesAfterDispatch_ = false;
};

}  // namespace engine
