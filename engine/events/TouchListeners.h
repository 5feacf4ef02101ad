// The two kinds of touch listener.
//
// One-by-one: hears each touch on its own and claims it by returning true from onBegan; only
// claimers hear that touch's moves and its end or cancel, wherever the finger goes. A swallowing
// claimer hides the touch from every listener served after it, for the touch's whole life.
//
// All-at-once: hears, per dispatch, every touch of that dispatch that no one-by-one listener
// swallowed (one-by-one listeners are always served first). It claims nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class TouchOneByOneListener : public EventListener {
public:
    static TouchOneByOneListener* create();

    // Required. Returns true to claim the touch.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool swallowsTouches() const { return swallowTouches_; }

protected:
    TouchOneByOneListener() : EventListener(Type::TouchOneByOne) {}
    ~TouchOneByOneListener() override = default;

private:
    bool swallowTouches_ = false;
};

class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();

    using Callback = std::function<void(const std::vector<Touch>&)>;
    Callback onBegan;
    Callback onMoved;
    Callback onEnded;
    Callback onCancelled;

protected:
    TouchAllAtOnceListener() : EventListener(Type::TouchAllAtOnce) {}
    ~TouchAllAtOnceListener() override = default;
};

}  // namespace engine
