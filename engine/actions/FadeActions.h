// Fading a node's opacity (0 transparent … 255 opaque) through Node::setOpacity, from its opacity
// when the fade starts. Intermediate values are rounded to the nearest step and kept within
// 0 … 255 even when an easing overshoots.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double progress) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
