// Runs actions together on the same target, all starting at once; it lasts as long as the longest.
// Each action is brought to its final state when its own duration has passed.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // The spawn keeps a reference on each action; an action may appear only once.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double progress) override;

private:
    Spawn(const std::vector<FiniteTimeAction*>& actions, double duration);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

}  // namespace engine
