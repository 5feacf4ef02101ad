// RepeatForever: restarts its action at the end of each cycle.
#include "engine/actions/RepeatForever.h"

#include "engine/base/Assert.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    QZ_ASSERT(action != nullptr, "RepeatForever: null action");
    QZ_ASSERT(action->duration() > kActionTimeSlack, "RepeatForever: the action must take time");
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    inner_->step(dt);
    // Several cycles may end in one long step; each consumes its duration, so this terminates.
    while (isRunning() && inner_->isDone()) {
        // Rounding noise of a cycle that ends on a frame is dropped, so every such cycle replays
        // the first one exactly instead of creeping across the frame grid.
        const double overshoot = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target());
        inner_->step(overshoot < kActionTimeSlack ? 0.0 : overshoot);
    }
}

}  // namespace engine
