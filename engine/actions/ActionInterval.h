// Actions that last a while: they keep their own clock and turn it into progress =
// min(1, elapsed / duration). A duration of 0 completes in the first step.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    // Seconds on this action's clock since it started; may pass the duration by part of a frame.
    double elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0.0;
};

// Waits; used to space the actions of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    void update(double) override {}

private:
    explicit DelayTime(double seconds) : ActionInterval(seconds) {}
};

}  // namespace engine
