// The character drawing kit: paths in y-up character coordinates, fills with the dark outline.
#include "content/follow/Art.h"

#include <cmath>

namespace content::follow {

// Builds shapes as cairo paths and paints them as artwork or as line art. The path methods add to
// the current path and return the Art, so shapes can be chained and then painted by one call.
// Filling, outlining and clipping use the path up, so a shape needed again has to be built again.
// The open strokes drop any pending path first. Paint calls go through useColour, which on the ink
// layer also chooses whether a shape draws or erases.
const Rgb kInk = Rgb::hex(0x3a2a24);
const Rgb kWhite = {1, 1, 1};

Rgb shade(Rgb c, double amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount)}; }

std::function<void(Art&)> turnedAbout(Pt pivot, double degrees, std::function<void(Art&)> paint) {
    return [pivot, degrees, paint](Art& a) {
        // Cairo applies the last transform to the points first: the pivot moves to the origin, the
        // drawing turns, then it moves back. The save and restore keep the turn from reaching
        // later pieces.
        a.save();
        cairo_translate(a.cr(), pivot.x, pivot.y);
        cairo_rotate(a.cr(), degrees * M_PI / 180.0);
        cairo_translate(a.cr(), -pivot.x, -pivot.y);
        paint(a);
        a.restore();
    };
}

Rgb tint(Rgb c, double amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount};
}

Art& Art::ellipse(double cx, double cy, double rx, double ry, double degrees) {
    // A unit circle is drawn under a scaled matrix. The matrix is restored before any stroke, so
    // the outline keeps an even width while the path stays in place. Neither radius may be zero,
    // as cairo cannot invert such a matrix.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // The context's y axis points up, so a positive cairo angle turns counter-clockwise on the page.
    cairo_rotate(cr_, degrees * M_PI / 180.0);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
    return *this;
}

Art& Art::box(double cx, double cy, double w, double h, double radius) {
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    const double x = cx - w / 2, y = cy - h / 2;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    return *this;
}

Art& Art::polygon(const std::vector<Pt>& points) {
    cairo_new_sub_path(cr_);
    for (const Pt& p : points) cairo_line_to(cr_, p.x, p.y);
    cairo_close_path(cr_);
    return *this;
}

Art& Art::blob(const std::vector<Pt>& points) {
    addSmoothPath(points, true);
    return *this;
}

// Catmull-Rom through the points, as cubic Beziers.
void Art::addSmoothPath(const std::vector<Pt>& p, bool closed) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return;
    // Neighbours past the ends wrap round on a closed path, so with 5 points index -1 gives 4. On
    // an open path they repeat the end point.
    auto at = [&](int i) {
        if (closed) return p[static_cast<std::size_t>((i % n + n) % n)];
        return p[static_cast<std::size_t>(i < 0 ? 0 : (i >= n ? n - 1 : i))];
    };
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, p[0].x, p[0].y);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Pt a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        cairo_curve_to(cr_, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
    if (closed) cairo_close_path(cr_);
}

void Art::useColour(Rgb colour) {
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    if (layer_ == Layer::Colour) return;
    // The match with kInk is exact, so even a slightly shaded ink would erase on this layer
    // instead of drawing.
    const bool ink = colour.r == kInk.r && colour.g == kInk.g && colour.b == kInk.b;
    cairo_set_operator(cr_, ink ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_CLEAR);
}

void Art::fill(Rgb colour) {
    useColour(colour);
    cairo_fill_preserve(cr_);
    outline();
}

void Art::fillPlain(Rgb colour) {
    useColour(colour);
    cairo_fill(cr_);
}

void Art::outline(double width, Rgb colour) {
    useColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
}

void Art::tube(const std::vector<Pt>& points, double width, Rgb colour) {
    // A width of 22 gives an ink stroke of 29 under a colour stroke of 15, leaving a rim of 7 on
    // both sides. The width must stay above kOutline.
    curve(points, width + kOutline, kInk);
    curve(points, width - kOutline, colour);
}

void Art::line(const std::vector<Pt>& points, double width, Rgb colour) {
    cairo_new_path(cr_);
    for (const Pt& p : points) cairo_line_to(cr_, p.x, p.y);
    useColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
}

void Art::curve(const std::vector<Pt>& points, double width, Rgb colour) {
    cairo_new_path(cr_);
    addSmoothPath(points, false);
    useColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Art::clipToPath() {
    // The save comes before the clip so that one restore() removes it.
    cairo_save(cr_);
    cairo_clip(cr_);
}

void Art::eye(double cx, double cy, double rx, double ry, double lookX) {
    ellipse(cx, cy, rx, ry).fill(kWhite);
    const double pr = std::fmin(rx, ry) * 0.62;
    circle(cx + lookX * rx, cy - ry * 0.12, pr).fillPlain(kInk);
    circle(cx + lookX * rx - pr * 0.35, cy - ry * 0.12 + pr * 0.38, pr * 0.32).fillPlain(kWhite);
}

void Art::smile(Pt from, Pt to, double depth) {
    const Pt mid = {(from.x + to.x) / 2, (from.y + to.y) / 2 - depth};
    curve({from, mid, to});
}

}  // namespace content::follow
