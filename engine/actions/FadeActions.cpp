// FadeTo, FadeIn and FadeOut.
#include "engine/actions/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Interpolate.h"
#include "engine/nodes/Node.h"

namespace engine {

// Blends from the opacity read at start to a fixed target on every update, with fading in and out
// as the targets 255 and 0.
FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(double progress) {
    const float value = detail::interpolate(from_, to_, progress);
    // The clamp has to precede the narrowing cast: a fade from 0 to 255 at progress 1.35 gives
    // about 344, which would wrap to 88.
    target()->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

}  // namespace engine
