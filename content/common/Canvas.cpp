/*
 * Draws filled, outlined shapes on an in-memory cairo image: a shape call appends to the context's
 * current path, and fillAndOutline then paints that path and clears it, so it has to come after
 * the shape.
 */
#include "content/common/Canvas.h"

#include <cmath>

namespace content {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::fillAndOutline(Rgb fill, double outline, Rgb outlineColour) {
    cairo_set_source_rgb(cr_, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr_);
    if (outline > 0.0) {
        cairo_set_source_rgb(cr_, outlineColour.r, outlineColour.g, outlineColour.b);
        cairo_set_line_width(cr_, outline);
        cairo_stroke(cr_);
    } else {
        // The fill preserved the path, so it is dropped here; otherwise the next shape would be
        // filled together with this one.
        cairo_new_path(cr_);
    }
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Keeps neighbouring corners from overlapping: for 100 x 40 with radius 30, r becomes 20.
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Path points are transformed as they are added, so restoring the scale keeps the ellipse and
    // lets a later stroke have an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    content::roundedRect(cr_, x, y, w, h, radius);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) { content::ellipse(cr_, cx, cy, rx, ry); }

}  // namespace content
