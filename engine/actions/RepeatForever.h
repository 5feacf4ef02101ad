// Repeats an interval action until it is stopped. The time a cycle overshoots its end is carried
// into the next cycle, so the period stays exact over any number of cycles. A cycle that ends
// exactly in a step starts the next one in that same step (its instants at time 0 run then).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    // `action` must last longer than a microsecond (a zero-length cycle would never let time pass).
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
