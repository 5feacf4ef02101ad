// Binding of actions to their targets.
#include "engine/actions/Action.h"

#include "engine/base/Assert.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    QZ_ASSERT(target != nullptr, "action started without a target");
    QZ_ASSERT(target_ == nullptr, "action is already running; stop it or use a new one");
    // Kept without a retain: the action manager holds the reference to the node, through its
    // TargetEntry, for as long as the action is listed there.
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

FiniteTimeAction::FiniteTimeAction(double duration) : duration_(duration) {
    QZ_ASSERT(duration >= 0.0, "action duration must not be negative");
}

}  // namespace engine
