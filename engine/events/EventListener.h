// The base of every event listener. A listener is registered on the event dispatcher either for a
// node (served in the node's place in the scene graph, front-most first, and only while the node
// is running) or with a fixed priority (served by that number, lower first).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type type() const { return type_; }

    // A disabled listener stays registered but hears nothing until enabled again.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    // Set while the listener's node is off stage (between its exit and its next enter).
    bool isPaused() const { return paused_; }
    // The node that orders this listener; null for fixed-priority listeners and once removed.
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}
    ~EventListener() override = default;

private:
    friend class EventDispatcher;

    bool isLive() const { return registered_ && enabled_ && !paused_; }

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

}  // namespace engine
