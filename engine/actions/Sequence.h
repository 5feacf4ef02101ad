// Runs actions one after another on the same target. Each action starts when the sequence's clock
// reaches the end of the one before (so a move starts from where the previous one left the
// target) and is brought to its final state before the next begins; instants take no time.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // The sequence keeps a reference on each action. Empty sequences are allowed and do nothing.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Progress is expected to grow (as it does plain or eased with a monotonic curve); an action
    // that has ended is not rewound.
    void update(double progress) override;

private:
    Sequence(const std::vector<FiniteTimeAction*>& actions, double duration);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // each action's start on the sequence's clock
    std::size_t next_ = 0;        // first action not yet ended
    bool nextStarted_ = false;
};

}  // namespace engine
