// Path builders for the colouring pictures.
#include "content/colouring/Shapes.h"

#include <cmath>

namespace content {
namespace {

double radians(double degrees) { return degrees * kPi / 180.0; }

// Bezier segments of a Catmull-Rom spline from points[i] to points[i + 1].
void catmullRom(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    // The first segment starts from the current point, so callers move to points[0] before
    // calling, which also means they need at least one point.
    const int n = static_cast<int>(p.size());
    auto at = [&](int i) {
        // Closed curves wrap round at both ends. The double modulo is needed because -1 % 5 is -1
        // in C++; adding 5 and reducing again gives index 4.
        if (closed) return p[((i % n) + n) % n];
        // Open curves repeat their end point instead, so the direction there comes from its single
        // neighbour.
        return p[i < 0 ? 0 : (i >= n ? n - 1 : i)];
    };
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // b and c are the ends of the segment; a and d only steer it. With x values 0, 60, 120 and
        // 180 the control points land at 60 + 120 / 6 = 80 and 120 - 120 / 6 = 100. The next
        // segment leaves c in the direction this one arrives, so the joint has no corner.
        const Pt a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
}

}  // namespace

void useInk(Canvas& c, double width) {
    cairo_set_source_rgb(c.cr(), kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(c.cr(), width);
}

void circle(Canvas& c, double cx, double cy, double r) {
    // Without a new sub-path cairo_arc would draw a line from the path's last point to the start
    // of the circle.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * kPi);
    cairo_close_path(c.cr());
}

void arch(Canvas& c, double cx, double springY, double r, double bottom) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r, bottom);
    cairo_line_to(cr, cx - r, springY);
    // With y down, the angles from pi to 2 pi pass over the top, so bottom must be greater than
    // springY for the sides to hang below the curve.
    cairo_arc(cr, cx, springY, r, kPi, 2 * kPi);
    cairo_line_to(cr, cx + r, bottom);
    cairo_close_path(cr);
}

void turnedEllipse(Canvas& c, double cx, double cy, double rx, double ry, double degrees) {
    cairo_t* cr = c.cr();
    // Points are transformed as they are added and the path is not part of the saved state, so the
    // ellipse stays turned after the restore while later calls draw unturned.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, radians(degrees));
    c.ellipse(0, 0, rx, ry);
    cairo_restore(cr);
}

void polygon(Canvas& c, const std::vector<Pt>& points) {
    cairo_new_sub_path(c.cr());
    for (const Pt& p : points) cairo_line_to(c.cr(), p.x, p.y);
    cairo_close_path(c.cr());
}

void smoothClosed(Canvas& c, const std::vector<Pt>& points) {
    cairo_new_sub_path(c.cr());
    cairo_move_to(c.cr(), points[0].x, points[0].y);
    catmullRom(c.cr(), points, true);
    cairo_close_path(c.cr());
}

void smoothOpen(Canvas& c, const std::vector<Pt>& points) {
    cairo_move_to(c.cr(), points[0].x, points[0].y);
    catmullRom(c.cr(), points, false);
}

void scalloped(Canvas& c, double cx, double cy, double rx, double ry, int bumps, double bulge,
               double startDegrees) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    auto edge = [&](double t, double grow) {
        // t counts bumps: with 6 bumps, t = 1 lies 60 degrees past the start. bumps must not be
        // zero, as it divides here.
        const double a = radians(startDegrees) + t * 2 * kPi / bumps;
        return Pt{cx + (rx + grow) * std::cos(a), cy + (ry + grow) * std::sin(a)};
    };
    const Pt first = edge(0, 0);
    cairo_move_to(cr, first.x, first.y);
    // The middle of a cubic takes three quarters of its control points' offset, so 1.3 * bulge
    // swells the edge by roughly 0.975 * bulge.
    for (int i = 0; i < bumps; ++i) {
        // Each bump leaves the edge, swells by `bulge` and comes back at the next point.
        const Pt c1 = edge(i + 0.1, bulge * 1.3), c2 = edge(i + 0.9, bulge * 1.3), end = edge(i + 1, 0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    }
    cairo_close_path(cr);
}

void star(Canvas& c, double cx, double cy, double outer, double inner, int points, double startDegrees) {
    std::vector<Pt> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Five points make ten corners 36 degrees apart, outer and inner in turn. A start of -90
        // puts the first tip straight up.
        const double a = radians(startDegrees + i * 180.0 / points);
        const double r = i % 2 ? inner : outer;
        corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(c, corners);
}

void leaf(Canvas& c, Pt from, Pt to, double width) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    // The two tips must differ, since len divides below. For a width of 40 the control points sit
    // 26.4 out and the curve reaches three quarters of that, 19.8 on each side.
    const double len = std::hypot(dx, dy);
    // Unit normal; the control points sit out by 2/3 of the width so the middle is `width` across.
    const double nx = -dy / len * width * 0.66, ny = dx / len * width * 0.66;
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, from.x + dx * 0.25 + nx, from.y + dy * 0.25 + ny, from.x + dx * 0.75 + nx,
                   from.y + dy * 0.75 + ny, to.x, to.y);
    cairo_curve_to(cr, from.x + dx * 0.75 - nx, from.y + dy * 0.75 - ny, from.x + dx * 0.25 - nx,
                   from.y + dy * 0.25 - ny, from.x, from.y);
    cairo_close_path(cr);
}

void heart(Canvas& c, double cx, double top, double size) {
    // For size 80, s is 40: the lower tip lies 1.6 * 40 = 64 below the dip, and the lobes rise
    // about 16 above it.
    const double s = size / 2;
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + s * 0.2, top - s * 0.6, cx + s * 1.1, top - s * 0.5, cx + s, top + s * 0.2);
    cairo_curve_to(cr, cx + s * 0.9, top + s * 0.8, cx + s * 0.3, top + s * 1.1, cx, top + s * 1.6);
    cairo_curve_to(cr, cx - s * 0.3, top + s * 1.1, cx - s * 0.9, top + s * 0.8, cx - s, top + s * 0.2);
    cairo_curve_to(cr, cx - s * 1.1, top - s * 0.5, cx - s * 0.2, top - s * 0.6, cx, top);
    cairo_close_path(cr);
}

void inkLine(Canvas& c, const std::vector<Pt>& points, double width) {
    cairo_t* cr = c.cr();
    // Drops any path left pending, which the stroke below would otherwise ink as well.
    cairo_new_path(cr);
    for (const Pt& p : points) cairo_line_to(cr, p.x, p.y);
    useInk(c, width);
    cairo_stroke(cr);
}

void inkCurve(Canvas& c, const std::vector<Pt>& points, double width) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    smoothOpen(c, points);
    useInk(c, width);
    cairo_stroke(cr);
}

void inkDot(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    circle(c, cx, cy, r);
    useInk(c);
    cairo_fill(cr);
}

void meadow(Canvas& c, double top) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, top + 20);
    cairo_curve_to(cr, 200, top - 25, 480, top + 30, 740, top);
    cairo_line_to(cr, 740, 700);
    cairo_line_to(cr, -20, 700);
    cairo_close_path(cr);
}

void band(Canvas& c, double top, double bottom) {
    polygon(c, {{-20, top}, {740, top}, {740, bottom}, {-20, bottom}});
}

void pupil(Canvas& c, double cx, double cy, double rx, double ry) {
    // The fill uses whatever colour is current, so the ink must be set before the call. It is set
    // again at the end because the glint leaves white as the source.
    c.ellipse(cx, cy, rx, ry);
    cairo_fill(c.cr());
    cairo_set_source_rgb(c.cr(), 1, 1, 1);
    circle(c, cx + rx * 0.35, cy - ry * 0.4, rx * 0.35);
    cairo_fill(c.cr());
    useInk(c);
}

void inkRays(Canvas& c, double cx, double cy, double from, double to, int count, double width) {
    for (int i = 0; i < count; ++i) {
        const double a = i * 2 * kPi / count;
        inkLine(c,
                {{cx + from * std::cos(a), cy + from * std::sin(a)},
                 {cx + to * std::cos(a), cy + to * std::sin(a)}},
                width);
    }
}

}  // namespace content
