// Actions that happen at one moment: a call, removing the target from its parent. Run alone they
// act in the first step; inside a sequence, when the sequence's clock reaches them.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void step(double dt) override;
    bool isDone() const override { return true; }

protected:
    ActionInstant() : FiniteTimeAction(0.0) {}
};

// Calls a function. The function may stop this action, its target's actions or remove the target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(double progress) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Removes the target from its parent, with clean-up by default (which also stops its actions).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(double progress) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace engine
