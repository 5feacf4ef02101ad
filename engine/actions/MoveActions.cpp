// MoveBy and MoveTo.
#include "engine/actions/MoveActions.h"

#include "engine/actions/Interpolate.h"
#include "engine/nodes/Node.h"

namespace engine {

// Sets the target's position on each update, either as an offset that tolerates outside movement
// or as a blend between two fixed points.
MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    origin_ = target->position();
    // Equal values make the first update see no outside shift.
    lastSet_ = origin_;
}

void MoveBy::update(double progress) {
    Node* node = target();
    // Whatever moved the node since our last step shifts our origin along with it.
    origin_ += node->position() - lastSet_;
    // With delta 100 from 0, progress 0.5 sets 50; if something pushes the node to 60, the origin
    // becomes 10 and progress 0.6 sets 70.
    lastSet_ = origin_ + delta_ * static_cast<float>(progress);
    node->setPosition(lastSet_);
}

MoveTo* MoveTo::create(float duration, Vec2 destination) {
    auto* action = new MoveTo(duration, destination);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->position();
}

void MoveTo::update(double progress) {
    // Outside movement is overwritten here, unlike in MoveBy.
    target()->setPosition(detail::interpolate(from_, destination_, progress));
}

}  // namespace engine
