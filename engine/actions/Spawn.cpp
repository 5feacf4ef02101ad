// Spawn: actions played side by side.
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

namespace {
// Drives several actions from one shared clock, converting it to each action's own progress. With
// durations 1 and 4, progress 0.5 puts the clock at 2: the first action is finished and stopped,
// while the second gets 0.5.
double longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0.0;
    for (FiniteTimeAction* action : actions) {
        QZ_ASSERT(action != nullptr, "Spawn: null action");
        longest = std::max(longest, action->duration());
    }
    return longest;
}
}  // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn(actions, longestDuration(actions));
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions, double duration) : ActionInterval(duration) {
    actions_.assign(actions.begin(), actions.end());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All actions start before any is updated, so a starting value read here is not yet changed by
    // a sibling's update.
    for (auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    // An action that has ended was stopped already; stopping it again does nothing.
    for (auto& action : actions_) action->stop();
    ActionInterval::stop();
}

void Spawn::update(double progress) {
    // Full progress finishes every action still running, whatever rounding does to the clock.
    const bool atEnd = progress >= 1.0;
    const double now = progress * duration();
    for (auto& entry : actions_) {
        FiniteTimeAction* action = entry.get();
        if (!action->isRunning()) continue;  // ended earlier
        if (!atEnd && now < action->duration() - kActionTimeSlack) {
            // An easing curve can dip below 0; the action then gets 0.
            action->update(std::max(0.0, now / action->duration()));
            continue;
        }
        action->update(1.0);
        if (!isRunning()) return;  // a call stopped the spawn
        // Stopping marks the action as ended, so later updates skip it and its final state is
        // applied once per run.
        action->stop();
    }
}

}  // namespace engine
