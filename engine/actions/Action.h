// The base of every action: something that changes a node over time, stepped once per frame by the
// action manager (see ActionManager.h for who owns what).
//
// Timing, shared by every action: an action's clock starts at 0 when it is run and each step of
// the manager advances it by that frame's dt, the first step included. Whatever is due at time T
// (an interval's end, an instant inside a sequence) happens in the first step whose clock reaches
// T. Clocks are doubles, and a time within one microsecond of a boundary counts as the boundary:
// sixty frames of 1/60 s make exactly one second, and an action that follows another in that frame
// starts exactly at its own time 0. So MoveBy(1 s) arrives in frame 60 after it was run, and a call
// placed after DelayTime(1) in a sequence fires in frame 60 too. Nothing happens at time 0 itself:
// an instant at the head of a sequence runs in the first step.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// The slack of every time comparison of the actions.
constexpr double kActionTimeSlack = 1e-6;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to `target` and resets its progress. An action runs on one target at a
    // time: it must be stopped before it is started again.
    virtual void startWithTarget(Node* target);
    // Unbinds the action. Stopping an action that is not running does nothing.
    virtual void stop();
    // Advances the action's clock by `dt` seconds and applies the new state.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;

    // Non-null from start until stop; composites use this to notice that a callback of one of
    // their children stopped them.
    Node* target() const { return target_; }
    bool isRunning() const { return target_ != nullptr; }

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

private:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length, which sequences and spawns can place on a time line.
class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }
    // Applies the state at `progress` of the duration: 0 at the start, 1 at the end. Eased
    // progress may leave [0, 1] for a while (elastic overshoot); implementations extrapolate.
    virtual void update(double progress) = 0;

protected:
    explicit FiniteTimeAction(double duration);

private:
    double duration_;
};

}  // namespace engine
