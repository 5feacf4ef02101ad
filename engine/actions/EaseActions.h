// Eased versions of an interval action: the wrapped action receives its progress through an
// easing curve (Easing.h) and keeps its duration. The wrapped action is retained.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double progress) override;

protected:
    explicit EaseAction(ActionInterval* inner);
    virtual double ease(double t) const = 0;

private:
    RefPtr<ActionInterval> inner_;
};

class EaseOut : public EaseAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

protected:
    double ease(double t) const override;

private:
    EaseOut(ActionInterval* inner, float rate);
    double rate_;
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* inner);

protected:
    double ease(double t) const override;

private:
    explicit EaseBounceOut(ActionInterval* inner) : EaseAction(inner) {}
};

class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);

protected:
    double ease(double t) const override;

private:
    EaseElasticOut(ActionInterval* inner, float period);
    double period_;
};

}  // namespace engine
