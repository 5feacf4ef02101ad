// ScaleTo.
#include "engine/actions/ScaleTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/nodes/Node.h"

namespace engine {

// Reads both axis scales at start and blends each separately towards its own target on every
// update.
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::update(double progress) {
    // Progress is not clamped, so an overshooting curve shows: from 1 to 2, progress 1.35 gives
    // 2.35.
    target()->setScale(detail::interpolate(fromX_, toX_, progress),
                       detail::interpolate(fromY_, toY_, progress));
}

}  // namespace engine
