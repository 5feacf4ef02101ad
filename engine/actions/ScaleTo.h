// Scales a node to a uniform or per-axis scale, from its scale when the action starts.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), toX_(scaleX), toY_(scaleY) {}
    float toX_, toY_;
    float fromX_ = 1.0f, fromY_ = 1.0f;
};

}  // namespace engine
