// Drawing helpers of the home art (see Paint.h).
#include "content/home/Paint.h"

#include <cmath>

namespace content::home {

// Shapes go onto the caller's cairo context in two steps: star, heart or an ellipse leaves a path,
// then fillOutline or fillOnly paints and consumes it. Faces, gloss and the round button are built
// from such steps. Nothing here saves or restores the context, so the colours, line widths, caps
// and joins set along the way stay in force for the caller.
Rgb ink() { return Rgb::hex(0x2b2b2b); }

Rgb mix(Rgb a, Rgb b, double t) {
    // t is not clamped, so values outside 0 to 1 overshoot the two colours. Mixing 0.25 towards
    // black leaves each channel at 0.75 of its value.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDegrees) {
    // Slightly rounded points read as friendlier than sharp ones: the outline's round joins do that.
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Corners sit half a point apart, so 5 points give 10 corners at 36 degree steps. The -90
        // puts the first outer corner at the top, as cairo's y axis points down.
        const double a = (turnDegrees - 90.0) * M_PI / 180.0 + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.0, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void fillOutline(cairo_t* cr, Rgb fill, double outline, Rgb outlineColour) {
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    if (outline <= 0.0) {
        cairo_fill(cr);
        return;
    }
    // The path must survive the fill for the stroke below, which straddles the edge: an outline of
    // 5 reaches 2.5 beyond the shape, so callers need that margin.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, outlineColour.r, outlineColour.g, outlineColour.b);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillOnly(cairo_t* cr, Rgb fill, double alpha) {
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, alpha);
    cairo_fill(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    ellipse(cr, cx, cy, rx, ry);
    fillOnly(cr, {1, 1, 1}, alpha);
}

void eyes(cairo_t* cr, double cx, double cy, double size, bool closed) {
    const double dx = size * 0.5, r = size * 0.17;
    for (int side = -1; side <= 1; side += 2) {
        const double x = cx + side * dx;
        if (closed) {
            // A happy closed eye: an upward arc.
            cairo_new_sub_path(cr);
            // From -27 down to -153 degrees the arc passes -90, the top of the circle.
            cairo_arc_negative(cr, x, cy + r * 0.4, r, -0.15 * M_PI, -0.85 * M_PI);
            cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
            cairo_set_line_width(cr, r * 0.55);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            continue;
        }
        ellipse(cr, x, cy, r, r * 1.2);
        fillOnly(cr, ink());
        ellipse(cr, x - r * 0.35, cy - r * 0.45, r * 0.38, r * 0.38);
        fillOnly(cr, {1, 1, 1});
    }
}

void smile(cairo_t* cr, double cx, double cy, double size) {
    const double r = size * 0.32;
    cairo_new_sub_path(cr);
    // These angles pass 90 degrees, the bottom of the circle, hence the upturned mouth.
    cairo_arc(cr, cx, cy - r * 0.4, r, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, size * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void cheeks(cairo_t* cr, double cx, double cy, double size) {
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * size * 0.78, cy, size * 0.17, size * 0.11);
        fillOnly(cr, Rgb::hex(0xff7a9c), 0.6);
    }
}

void roundButton(cairo_t* cr, double size, Rgb colour) {
    // The inset keeps the rim inside the square: at size 100 it ends at 50 + 3 + 45 = 98, plus 2
    // of outline.
    const double c = size / 2.0, r = size / 2.0 - 4.0;
    // Rim: the button stands a little off the page.
    ellipse(cr, c, c + 3.0, r, r - 1.0);
    fillOutline(cr, darker(colour, 0.25), 4.0);
    ellipse(cr, c, c - 1.0, r - 1.0, r - 4.0);
    fillOutline(cr, colour, 4.0);
    gloss(cr, c - r * 0.3, c - r * 0.5, r * 0.45, r * 0.22, 0.5);
}

}  // namespace content::home
