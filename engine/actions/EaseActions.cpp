// The eased action wrappers.
#include "engine/actions/EaseActions.h"

#include "engine/actions/Easing.h"
#include "engine/base/Assert.h"

namespace engine {

namespace {
// Passes start and stop on to a wrapped action and bends its progress on the way. Each update runs
// the subclass's curve and hands the result straight to the wrapped action's update, so that
// action's own step is not used here. The create functions return autoreleased objects, which a
// caller must retain to keep beyond the frame.
ActionInterval* checked(ActionInterval* inner) {
    QZ_ASSERT(inner != nullptr, "ease: null action");
    return inner;
}
}  // namespace

// The null check sits in the base initialiser because the duration is read there, before any
// constructor body runs.
EaseAction::EaseAction(ActionInterval* inner) : ActionInterval(checked(inner)->duration()), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Eased progress may pass 1: the elastic curve with period 0.3 gives about 1.35 at 0.15.
void EaseAction::update(double progress) { inner_->update(ease(progress)); }

EaseOut::EaseOut(ActionInterval* inner, float rate) : EaseAction(inner), rate_(rate) {
    QZ_ASSERT(rate > 0.0f, "EaseOut: rate must be positive");
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* action = new EaseOut(inner, rate);
    action->autorelease();
    return action;
}

double EaseOut::ease(double t) const { return easing::easeOut(t, rate_); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    auto* action = new EaseBounceOut(inner);
    action->autorelease();
    return action;
}

double EaseBounceOut::ease(double t) const { return easing::bounceOut(t); }

EaseElasticOut::EaseElasticOut(ActionInterval* inner, float period) : EaseAction(inner), period_(period) {
    QZ_ASSERT(period > 0.0f, "EaseElasticOut: period must be positive");
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    auto* action = new EaseElasticOut(inner, period);
    action->autorelease();
    return action;
}

double EaseElasticOut::ease(double t) const { return easing::elasticOut(t, period_); }

}  // namespace engine
