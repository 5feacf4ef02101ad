// Colouring pictures of things children love: a car on the road, a rocket among the stars, an
// ice cream with a cherry on top.
// Coordinates are pixels on the 720 x 680 picture, y down; regions are listed bottom first.
#include <cmath>
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// A named function because it serves twice: as the shape of the body region and as the clip of the
// nose cone and the stripe, which therefore follow any change to the hull. The outline mirrors
// about x = 360, for example 440 against 280 at the base.
void rocketBody(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 360, 50);
    cairo_curve_to(cr, 450, 140, 458, 300, 440, 540);
    cairo_line_to(cr, 280, 540);
    cairo_curve_to(cr, 262, 300, 270, 140, 360, 50);
    cairo_close_path(cr);
}

// Both the top scoop's shape and the clip that trims the chocolate to it.
void topScoop(Canvas& c) { circle(c, 360, 150, 82); }

// The bottom scoop, dripping over the cone.
void bottomScoop(Canvas& c) {
    // The first seven points run over the top from left to right; the rest come back along the
    // lower edge, where the points at y 405, 418 and 402 are the tips of the drips. The waffle
    // pattern below uses the same path to keep its lines off the scoop.
    smoothClosed(c, {{228, 352},
                     {240, 290},
                     {300, 255},
                     {360, 245},
                     {420, 255},
                     {480, 290},
                     {492, 352},
                     {470, 372},
                     {455, 405},
                     {435, 372},
                     {400, 377},
                     {380, 418},
                     {355, 377},
                     {320, 377},
                     {300, 402},
                     {280, 372},
                     {250, 377}});
}

// Shared by the cone region and the clip of its waffle pattern, so the two cannot drift apart.
const std::vector<Pt> kCone = {{250, 360}, {470, 360}, {360, 660}};

}  // namespace

ColouringPicture carPicture() {
    ColouringPicture p{"car", 4, false, {}, {}};
    // The order of these calls matters twice. A region without a clip erases the lines of those
    // before it, and its position gives its piece number in the written files, so inserting one in
    // the middle renumbers the pieces after it.
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { c.roundedRect(20, 535, 680, 80, 24); }, {}});        // road
    r.push_back({[](Canvas& c) { circle(c, 600, 110, 50); }, {}});                    // sun
    r.push_back({[](Canvas& c) { scalloped(c, 200, 105, 85, 36, 7, 15, 10); }, {}});  // cloud
    r.push_back({[](Canvas& c) { scalloped(c, 45, 455, 24, 20, 5, 8); }, {}});        // exhaust puffs
    r.push_back({[](Canvas& c) { scalloped(c, 60, 400, 18, 15, 5, 6); }, {}});
    // The cabin and its windows reach down to y 345 and 338, but the body starts at 330 and comes
    // later, so it hides their lower edges.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{200, 345}, {265, 215}, {470, 215}, {545, 345}});
                 },
                 {}});  // cabin
    r.push_back({[](Canvas& c) {
                     polygon(c, {{236, 338}, {283, 242}, {355, 242}, {355, 338}});
                 },
                 {}});  // windows
    r.push_back({[](Canvas& c) { polygon(c, {{380, 242}, {455, 242}, {505, 338}, {380, 338}}); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(70, 330, 580, 160, 45); }, {}});  // body
    r.push_back({[](Canvas& c) { circle(c, 200, 490, 66); }, {}});               // wheels
    r.push_back({[](Canvas& c) { circle(c, 520, 490, 66); }, {}});
    // The hubcaps must follow the wheels, whose fill would otherwise erase them.
    r.push_back({[](Canvas& c) { circle(c, 200, 490, 28); }, {}});  // hubcaps
    r.push_back({[](Canvas& c) { circle(c, 520, 490, 28); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(626, 385, 15, 22); }, {}});        // headlight
    r.push_back({[](Canvas& c) { c.roundedRect(82, 362, 22, 40, 6); }, {}});  // tail light
    // Details are drawn after the last region, so nothing erases them.
    p.details = [](Canvas& c) {
        inkLine(c, {{367, 345}, {367, 470}}, 5);                                                // door
        inkLine(c, {{385, 372}, {420, 372}}, 8);                                                // handle
        // The marks sit at y 590, below the wheels, which end at 490 + 66 = 556, and inside the
        // road, which ends at 615.
        for (double x : {40.0, 240.0, 440.0, 640.0}) inkLine(c, {{x, 590}, {x + 50, 590}}, 6);  // road marks
        inkDot(c, 200, 490, 7);
        inkDot(c, 520, 490, 7);
        for (int i = 0; i < 8; ++i) {  // sun rays
            // Eight rays 45 degrees apart. They start at 64 from the centre, leaving a gap of 14
            // round the sun's radius of 50; the first runs from (664, 110) to (684, 110).
            const double a = i * kPi / 4;
            inkLine(c, {{600 + 64 * std::cos(a), 110 + 64 * std::sin(a)},
                        {600 + 84 * std::cos(a), 110 + 84 * std::sin(a)}});
        }
    };
    return p;
}

ColouringPicture rocketPicture() {
    ColouringPicture p{"rocket", 7, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { star(c, 110, 110, 42, 18, 5); }, {}});
    r.push_back({[](Canvas& c) { star(c, 600, 150, 36, 15, 5); }, {}});
    r.push_back({[](Canvas& c) { star(c, 130, 480, 32, 14, 5); }, {}});
    r.push_back({[](Canvas& c) { star(c, 610, 520, 42, 18, 5); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 150, 300, 58); }, {}});  // planet
    // This curve and the smaller one inside it start at y 528 and 535, above the hull's base at
    // 540, so the hull added later covers their tops. The smaller must come second or the larger
    // would erase it.
    r.push_back({[](Canvas& c) {
                     smoothClosed(c, {{298, 528}, {422, 528}, {405, 600}, {360, 668}, {315, 600}});
                 },
                 {}});
    r.push_back({[](Canvas& c) {
                     smoothClosed(c, {{328, 535}, {392, 535}, {382, 590}, {360, 630}, {338, 590}});
                 },
                 {}});
    // The inner corners at x 292 and 285 lie inside the hull, which hides that edge. The other fin
    // is the mirror image about x = 360: 720 - 292 = 428.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{292, 395}, {212, 500}, {212, 575}, {285, 530}});
                 },
                 {}});  // fins
    r.push_back({[](Canvas& c) { polygon(c, {{428, 395}, {508, 500}, {508, 575}, {435, 530}}); }, {}});
    r.push_back({rocketBody, {}});
    // A clipped region does not erase what lies under it and is inked only inside its clip. The
    // band's top at 0 is above the hull's tip at 50, so the line at y 165 is the only edge that
    // shows.
    r.push_back({[](Canvas& c) { band(c, 0, 165); }, rocketBody});               // nose cone
    r.push_back({[](Canvas& c) { band(c, 440, 478); }, rocketBody});             // stripe
    r.push_back({[](Canvas& c) { circle(c, 360, 275, 58); }, {}});               // porthole rim
    r.push_back({[](Canvas& c) { circle(c, 360, 275, 42); }, {}});               // porthole glass
    // Comes after the hull and the stripe because it crosses both, from y 470 to 582.
    r.push_back({[](Canvas& c) { c.roundedRect(345, 470, 30, 112, 15); }, {}});  // middle fin
    p.details = [](Canvas& c) {
        cairo_t* cr = c.cr();
        // Sets only the width: the ink colour is already current when the details are called.
        cairo_set_line_width(cr, 5);  // the glint on the glass
        cairo_new_path(cr);
        // The angles are radians: 3.5 to 4.6 is about 201 to 264 degrees, which with y down is the
        // upper left of the glass.
        cairo_arc(cr, 360, 275, 28, 3.5, 4.6);
        cairo_stroke(cr);
        // y 459 is the middle of the stripe, (440 + 478) / 2.
        for (double x : {300.0, 420.0}) inkDot(c, x, 459, 5);  // rivets on the stripe
        inkDot(c, 130, 285, 9);                                // craters on the planet
        inkDot(c, 170, 320, 6);
        inkDot(c, 160, 270, 5);
    };
    return p;
}

ColouringPicture iceCreamPicture() {
    ColouringPicture p{"icecream", 8, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { heart(c, 120, 230, 80); }, {}});
    r.push_back({[](Canvas& c) { heart(c, 600, 430, 70); }, {}});
    r.push_back({[](Canvas& c) { star(c, 600, 140, 40, 17, 5); }, {}});
    // The cone goes before the bottom scoop, which covers its straight rim at y 360.
    r.push_back({[](Canvas& c) { polygon(c, kCone); }, {}});
    r.push_back({bottomScoop, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 360, 255, 112, 78, 9, 10, 20); }, {}});  // middle scoop
    // Placed before the top scoop so that the scoop hides its lower left part and the wafer seems
    // stuck in behind.
    r.push_back({[](Canvas& c) { c.roundedRect(418, 40, 30, 130, 12); }, {}});         // wafer
    r.push_back({topScoop, {}});
    // The points overshoot the scoop on purpose of the clip: the scoop spans x 278 to 442 and
    // starts at y 68, so just the wavy lower edge is inked inside it.
    r.push_back({[](Canvas& c) {  // chocolate on the top scoop
                     smoothClosed(c, {{255, 30},
                                      {465, 30},
                                      {470, 130},
                                      {440, 150},
                                      {420, 125},
                                      {395, 170},
                                      {370, 130},
                                      {340, 148},
                                      {315, 120},
                                      {290, 152},
                                      {260, 125}});
                 },
                 topScoop});
    // Unclipped and last, so it erases the scoop and chocolate lines where its lower part, down to
    // y 88, overlaps them.
    r.push_back({[](Canvas& c) { circle(c, 345, 62, 26); }, {}});  // cherry
    p.details = [](Canvas& c) {
        inkCurve(c, {{350, 37}, {362, 15}, {385, 6}}, 5);  // cherry stalk
        cairo_save(c.cr());  // the cone's waffle pattern, where the scoop does not cover it
        polygon(c, kCone);
        cairo_clip(c.cr());
        // Clips can only shrink, so this one narrows the cone's clip further. Under the even-odd
        // rule a point in the rectangle alone is kept, such as (360, 500), while one also inside
        // the scoop, such as (360, 300), is crossed twice and left out.
        polygon(c, {{0, 0}, {720, 0}, {720, 680}, {0, 680}});
        bottomScoop(c);
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(c.cr());
        // Each pass adds one line per diagonal, both at 45 degrees. For i = 0 they run from (160,
        // 360) to (560, 760) and from (560, 360) to (160, 760); the clip trims them to the cone.
        for (int i = -4; i <= 4; ++i) {
            inkLine(c, {{360 + i * 48.0 - 200, 360}, {360 + i * 48.0 + 200, 760}}, 4);
            inkLine(c, {{360 + i * 48.0 + 200, 360}, {360 + i * 48.0 - 200, 760}}, 4);
        }
        // Brings back the full drawing area and the fill rule; the sprinkles lie above the cone
        // and would be clipped away without it.
        cairo_restore(c.cr());
        const Pt sprinkles[] = {{290, 262}, {330, 292}, {382, 300}, {428, 268},
                                {272, 304}, {446, 306}, {402, 252}};
        for (std::size_t i = 0; i < sizeof sprinkles / sizeof sprinkles[0]; ++i) {
            const Pt s = sprinkles[i];
            // The sign alternates the slant: the first sprinkle runs from (282, 270) up to (298,
            // 254), the second slopes down to the right.
            const double d = i % 2 ? 8 : -8;
            inkLine(c, {{s.x - 8, s.y - d}, {s.x + 8, s.y + d}}, 6);
        }
    };
    return p;
}

}  // namespace content
