// Sequence: a time line of actions played back to back.
#include "engine/actions/Sequence.h"

#include "engine/base/Assert.h"

namespace engine {

namespace {
// Lays actions end to end on one clock and, on each update, plays as many as that clock has
// passed. Durations 1, 0 and 2 give starts 0, 1 and 1; at progress 0.5 the clock reads 1.5, so the
// first two finish in order and the third gets 0.25.
double totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        QZ_ASSERT(action != nullptr, "Sequence: null action");
        total += action->duration();
    }
    return total;
}
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence(actions, totalDuration(actions));
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions, double duration)
    : ActionInterval(duration) {
    double start = 0.0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        starts_.push_back(start);
        start += action->duration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    // Only the action at next_ can be running. After the last one ends next_ is past the array,
    // and the cleared flag prevents that access.
    if (nextStarted_) actions_[next_]->stop();
    nextStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(double progress) {
    // At the end the time comparisons are bypassed, so rounding in the summed starts cannot leave
    // a trailing action unplayed.
    const bool atEnd = progress >= 1.0;
    const double now = progress * duration();
    while (next_ < actions_.size()) {
        FiniteTimeAction* action = actions_[next_].get();
        const double start = starts_[next_];
        const double end = start + action->duration();
        if (!nextStarted_) {
            if (!atEnd && now < start - kActionTimeSlack) return;
            action->startWithTarget(target());
            nextStarted_ = true;
        }
        if (!atEnd && now < end - kActionTimeSlack) {
            const double into = now - start;
            // A start reached within the slack counts as exactly 0, which also removes a slightly
            // negative time. Zero-length actions finish below instead of reaching this division.
            action->update(into < kActionTimeSlack ? 0.0 : into / action->duration());
            return;
        }
        action->update(1.0);
        // A call may have stopped this sequence (stopping the target's actions, removing it).
        if (!isRunning()) return;
        // Stopped before the next action starts, so the two never run together.
        action->stop();
        nextStarted_ = false;
        ++next_;
    }
}

}  // namespace engine
