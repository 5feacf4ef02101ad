// Canvas: a cairo image surface with the few drawing helpers the pack's art shares (rounded
// shapes with dark outlines, the look of every picture in the game).
#pragma once

#include <cairo.h>

#include <string>

namespace content {

struct Rgb {
    double r, g, b;
    // From 0xRRGGBB.
    static Rgb hex(unsigned value) {
        return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
    }
};

// Path helpers on any cairo context (skeleton part painters get a bare one).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

class Canvas {
public:
    // Transparent ARGB surface of width x height pixels; cairo's y axis points down.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Fills the current path with `fill`, then strokes it with a dark outline of `outline` px.
    void fillAndOutline(Rgb fill, double outline = 4.0, Rgb outlineColour = Rgb::hex(0x2b2b2b));
    void roundedRect(double x, double y, double w, double h, double radius);
    void ellipse(double cx, double cy, double rx, double ry);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace content
