// Instant actions: a call and removal from the parent.
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace engine {

// Performs the whole action in one update, ignoring the time step, so a parent that calls update
// directly gets the same effect as a step.
void ActionInstant::step(double) { update(1.0); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc(std::move(fn));
    action->autorelease();
    return action;
}

void CallFunc::update(double) {
    // An empty function is accepted and does nothing.
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf(cleanup);
    action->autorelease();
    return action;
}

void RemoveSelf::update(double) { target()->removeFromParent(cleanup_); }

}  // namespace engine
