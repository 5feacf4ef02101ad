// Art: the drawing kit the guided-drawing characters are painted with. It works in character
// coordinates (y up, see Picture.h) on a cairo context whose transform the piece cutter has set, so a
// character's pieces are drawn exactly where they sit on the assembled character.
//
// The look: bright fills, exactly white areas (the game keeps only pure opaque white of a piece once
// its step is drawn) and a dark rounded outline on every shape.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "content/common/Canvas.h"

namespace content::follow {

struct Pt {
    double x, y;
};

constexpr double kOutline = 7.0;  // outline width in units
extern const Rgb kInk;            // the outline colour
extern const Rgb kWhite;

class Art {
public:
    // What a painter's calls leave: the whole artwork, or only its ink (outlines, mouths,
    // pupils), where every fill or band of another colour clears the ink it covers, as it hides
    // it in the artwork. The ink layer is a picture's line art.
    enum class Layer { Colour, Ink };

    explicit Art(cairo_t* cr, Layer layer = Layer::Colour) : cr_(cr), layer_(layer) {}
    cairo_t* cr() const { return cr_; }

    // Paths: each adds one closed sub-path; several can be filled together.
    Art& ellipse(double cx, double cy, double rx, double ry, double degrees = 0);  // turned ccw
    Art& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Art& box(double cx, double cy, double w, double h, double radius);  // rounded, centred
    Art& polygon(const std::vector<Pt>& points);
    Art& blob(const std::vector<Pt>& points);  // smooth closed curve through the points

    // Consume the path.
    void fill(Rgb colour);       // filled and outlined
    void fillPlain(Rgb colour);  // filled, no outline
    // The outline alone (again over details drawn inside a shape), or a band of another colour.
    void outline(double width = kOutline, Rgb colour = kInk);
    // Open lines in ink: mouths, whiskers, stalks.
    void line(const std::vector<Pt>& points, double width = kOutline * 0.8, Rgb colour = kInk);
    void curve(const std::vector<Pt>& points, double width = kOutline * 0.8, Rgb colour = kInk);
    // A thick smooth stroke with an outline, like a filled shape: tails, stalks, antennae.
    void tube(const std::vector<Pt>& points, double width, Rgb colour);

    // Clips what follows to the current path (kept until restore()); for patterns inside a shape.
    void clipToPath();
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }

    // A friendly eye: white ball, dark pupil looking `lookX` of the way right, small shine.
    void eye(double cx, double cy, double rx, double ry, double lookX = 0.25);
    // A smiling mouth between two points, sagging by `depth`.
    void smile(Pt from, Pt to, double depth);

private:
    void addSmoothPath(const std::vector<Pt>& points, bool closed);
    // The source for a shape in `colour`, on the layer being painted.
    void useColour(Rgb colour);
    cairo_t* cr_;
    Layer layer_;
};

// `paint` turned counter-clockwise by `degrees` about `pivot`: a piece drawn upright that sits at a
// slant (give the piece the same rotation and the pivot of its bone, and it is cut upright).
std::function<void(Art&)> turnedAbout(Pt pivot, double degrees, std::function<void(Art&)> paint);

Rgb shade(Rgb c, double amount);  // darker by `amount` (0 ... 1)
Rgb tint(Rgb c, double amount);   // lighter by `amount`

}  // namespace content::follow
