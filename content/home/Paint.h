// Drawing helpers of the home art on a bare cairo context (the skeleton parts are painted on one
// the SkeletonWriter hands out): the game's look of bright fills with dark rounded outlines, faces,
// stars and the round button every icon sits on.
#pragma once

#include <cairo.h>

#include "content/common/Canvas.h"

namespace content::home {

// The dark outline every shape of the game carries.
Rgb ink();
Rgb mix(Rgb a, Rgb b, double t);  // t = 0: a, t = 1: b
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// Paths (each starts a new sub-path and leaves it for the caller to fill or stroke).
using content::ellipse;
using content::roundedRect;
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDegrees = 0);
void heart(cairo_t* cr, double cx, double cy, double size);

// Fills the current path and outlines it (outline 0: no outline); the path is consumed.
void fillOutline(cairo_t* cr, Rgb fill, double outline = 4.0, Rgb outlineColour = ink());
void fillOnly(cairo_t* cr, Rgb fill, double alpha = 1.0);
// A soft white gloss in the upper left of a shape.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);

// A friendly face centred at (cx, cy), `size` about the width of the eyes' spread.
void eyes(cairo_t* cr, double cx, double cy, double size, bool closed = false);
void smile(cairo_t* cr, double cx, double cy, double size);
void cheeks(cairo_t* cr, double cx, double cy, double size);

// A round button of diameter `size` in `colour` filling the context's top-left size x size square,
// with a darker rim below and a gloss: the base every round icon is drawn on.
void roundButton(cairo_t* cr, double size, Rgb colour);

}  // namespace content::home
