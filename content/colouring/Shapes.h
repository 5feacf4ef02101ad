// Path builders for the colouring pictures' regions and details: each adds one closed sub-path
// (or, for the open ones, a line) to the canvas's current path; none fills or strokes.
#pragma once

#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/common/Canvas.h"

namespace content {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

void circle(Canvas& c, double cx, double cy, double r);
// An ellipse turned by `degrees` (clockwise on screen, as cairo's y points down).
void turnedEllipse(Canvas& c, double cx, double cy, double rx, double ry, double degrees);
void polygon(Canvas& c, const std::vector<Pt>& points);
// A smooth closed curve through the points (Catmull-Rom turned into Bezier segments).
void smoothClosed(Canvas& c, const std::vector<Pt>& points);
// A smooth open curve through the points, for details.
void smoothOpen(Canvas& c, const std::vector<Pt>& points);
// An ellipse with `bumps` round bulges along its edge: clouds, tree crowns, ice-cream scoops.
void scalloped(Canvas& c, double cx, double cy, double rx, double ry, int bumps, double bulge,
               double startDegrees = 0);
void star(Canvas& c, double cx, double cy, double outer, double inner, int points, double startDegrees = -90);
// An almond between two tips, `width` across at its middle: leaves, petals, fins.
void leaf(Canvas& c, Pt from, Pt to, double width);
// A doorway: straight sides from `bottom` up to `springY`, a half circle of radius `r` over them.
void arch(Canvas& c, double cx, double springY, double r, double bottom);
// A heart whose top dip is at (cx, top), `size` across.
void heart(Canvas& c, double cx, double top, double size);

// A meadow across the bottom of the picture, its top edge a gentle wave; its other edges lie
// off the picture, so only the wave is inked.
void meadow(Canvas& c, double top);
// A band across the whole picture between two heights (clip it to a shape for a stripe).
void band(Canvas& c, double top, double bottom);

// Makes the ink colour and the given line width current.
void useInk(Canvas& c, double width = kInkWidth);

// Ink helpers for details: a stroked line through the points, a filled dot.
void inkLine(Canvas& c, const std::vector<Pt>& points, double width = kInkWidth);
void inkCurve(Canvas& c, const std::vector<Pt>& points, double width = kInkWidth);
void inkDot(Canvas& c, double cx, double cy, double r);
// `count` rays round (cx, cy), evenly spaced from angle 0, each from radius `from` to `to`.
void inkRays(Canvas& c, double cx, double cy, double from, double to, int count, double width = kInkWidth);
// An eye's pupil with its glint, for a region that is the white of the eye.
void pupil(Canvas& c, double cx, double cy, double rx, double ry);

}  // namespace content
