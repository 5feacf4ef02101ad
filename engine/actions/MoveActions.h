// Moving a node: by an offset or to a point, through Node::setPosition.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

namespace engine {

// Moves by `delta` from where the target is when the move starts. Moves add up: when something
// else also moves the target meanwhile (another MoveBy in a spawn, a direct setPosition), this
// move's offset is applied on top of that.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

private:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 origin_;
    Vec2 lastSet_;
};

// Moves to `destination` in a straight line from where the target is when the move starts.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 destination);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

private:
    MoveTo(float duration, Vec2 destination) : ActionInterval(duration), destination_(destination) {}
    Vec2 destination_;
    Vec2 from_;
};

}  // namespace engine
