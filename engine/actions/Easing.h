// Easing curves: maps of linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.
#pragma once

namespace engine::easing {

// Decelerating power curve t^(1/rate); rate 1 is linear, larger rates ease out harder.
double easeOut(double t, double rate);
// Falls onto 1 and bounces three times, each bounce lower (the 4-segment 7.5625 curve).
double bounceOut(double t);
// Overshoots 1 and settles in a decaying sine: 2^(−10t)·sin((t − period/4)·2π/period) + 1.
double elasticOut(double t, double period);

}  // namespace engine::easing
