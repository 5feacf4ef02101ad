// The clock of interval actions.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    // The end is applied as exactly 1 so that every action lands precisely on its final state.
    update(isDone() ? 1.0 : std::max(0.0, elapsed_ / duration()));
}

bool ActionInterval::isDone() const { return elapsed_ >= duration() - kActionTimeSlack; }

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime(seconds);
    action->autorelease();
    return action;
}

}  // namespace engine
