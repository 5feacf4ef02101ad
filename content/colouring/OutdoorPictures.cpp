// Colouring pictures out of doors: a house with a smiling sun, a flower in a pot, an apple tree.
// Coordinates are pixels on the 720 x 680 picture, y down; regions are listed bottom first.
#include <cmath>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// Two dots and a smile: the faces little children like on suns and flowers.
void smileyFace(Canvas& c, double cx, double cy, double size) {
    // Everything scales with size except the thickness of the mouth's line. For the sun, at (600,
    // 115) with size 60, the eyes are at x 579 and 621, y 106, with radius 6.
    inkDot(c, cx - size * 0.35, cy - size * 0.15, size * 0.1);
    inkDot(c, cx + size * 0.35, cy - size * 0.15, size * 0.1);
    // With y down, the larger middle value makes the curve a smile: for the sun the ends are at y
    // 127 and the middle at 142.
    inkCurve(c,
             {{cx - size * 0.4, cy + size * 0.2}, {cx, cy + size * 0.45}, {cx + size * 0.4, cy + size * 0.2}},
             5);
}

}  // namespace

ColouringPicture housePicture() {
    ColouringPicture p{"house", 1, true, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 575); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 600, 115, 62); }, {}});                           // sun
    r.push_back({[](Canvas& c) { scalloped(c, 190, 115, 90, 40, 7, 16, 10); }, {}});         // cloud
    // The chimney's foot must be hidden by the roof, so it is pushed before it: the slope crosses
    // its sides at about y 209 and 255, above its bottom at 290.
    r.push_back({[](Canvas& c) { c.roundedRect(395, 170, 50, 120, 4); }, {}});               // chimney
    r.push_back({[](Canvas& c) { c.roundedRect(170, 300, 300, 300, 4); }, {}});              // wall
    // The eaves stick out 40 past the wall on both sides and hang 15 below its top, which hides
    // that edge.
    r.push_back({[](Canvas& c) { polygon(c, {{130, 315}, {320, 140}, {510, 315}}); }, {}});  // roof
    r.push_back({[](Canvas& c) { circle(c, 320, 250, 28); }, {}});                           // attic window
    r.push_back({[](Canvas& c) { arch(c, 320, 490, 40, 600); }, {}});                        // door
    r.push_back({[](Canvas& c) { c.roundedRect(195, 360, 70, 70, 6); }, {}});  // windows
    r.push_back({[](Canvas& c) { c.roundedRect(375, 360, 70, 70, 6); }, {}});
    r.push_back({[](Canvas& c) {
                     // The path starts within the door's width at its foot, y 600, and runs on to
                     // 700, past the bottom of the picture.
                     polygon(c, {{285, 600}, {355, 600}, {400, 700}, {240, 700}});
                 },
                 {}});                                                          // path
    r.push_back({[](Canvas& c) { scalloped(c, 90, 615, 16, 16, 5, 9); }, {}});  // flowers in the grass
    r.push_back({[](Canvas& c) { scalloped(c, 635, 620, 16, 16, 5, 9); }, {}});
    p.details = [](Canvas& c) {
        for (int i = 0; i < 10; ++i) {  // sun rays
            // Ten rays, 36 degrees apart, from 80 to 102 out from the sun's centre, which leaves
            // 18 clear of its edge at 62. The first goes from (680, 115) to (702, 115).
            const double a = i * 2 * kPi / 10;
            inkLine(c, {{600 + 80 * std::cos(a), 115 + 80 * std::sin(a)},
                        {600 + 102 * std::cos(a), 115 + 102 * std::sin(a)}});
        }
        smileyFace(c, 600, 115, 60);
        // The x values are the left edges of the two window regions; half their size of 70 gives
        // the middle.
        for (double x : {195.0, 375.0}) {  // window crosses
            inkLine(c, {{x + 35, 360}, {x + 35, 430}}, 5);
            inkLine(c, {{x, 395}, {x + 70, 395}}, 5);
        }
        inkLine(c, {{292, 250}, {348, 250}}, 4);
        inkDot(c, 345, 545, 7);                                           // door knob
        inkCurve(c, {{420, 160}, {405, 135}, {425, 110}, {410, 85}}, 4);  // smoke
        inkLine(c, {{90, 635}, {90, 668}}, 5);                            // flower stems
        inkLine(c, {{635, 640}, {635, 668}}, 5);
        inkDot(c, 90, 615, 6);
        inkDot(c, 635, 620, 6);
    };
    return p;
}

ColouringPicture flowerPicture() {
    ColouringPicture p{"flower", 2, true, {}, {}};
    auto& r = p.regions;
    // Both ends are meant to be covered later: the flower's middle reaches y 292, past the top at
    // 280, and the pot's rim begins at 500, before the foot at 520.
    r.push_back({[](Canvas& c) { c.roundedRect(348, 280, 24, 240, 12); }, {}});  // stem
    r.push_back({[](Canvas& c) { leaf(c, {362, 440}, {225, 365}, 48); }, {}});
    r.push_back({[](Canvas& c) { leaf(c, {358, 470}, {495, 395}, 48); }, {}});
    for (int i = 0; i < 8; ++i) {  // petals, each a little over the one before
        // The angle is kept in degrees for turnedEllipse and turned into radians only for cos and
        // sin. For i = 2 it is 90 and the petal's centre is (360, 330), straight below the middle.
        const double a = i * 45.0;
        const double cx = 360 + 100 * std::cos(a * kPi / 180), cy = 230 + 100 * std::sin(a * kPi / 180);
        r.push_back({[cx, cy, a](Canvas& c) { turnedEllipse(c, cx, cy, 64, 42, a); }, {}});
    }
    // Follows the petals to cover their inner ends, which come within 36 of the centre.
    r.push_back({[](Canvas& c) { circle(c, 360, 230, 62); }, {}});  // middle
    r.push_back({[](Canvas& c) {
                     polygon(c, {{272, 540}, {448, 540}, {422, 665}, {298, 665}});
                 },
                 {}});                                                           // pot
    r.push_back({[](Canvas& c) { c.roundedRect(250, 500, 220, 46, 10); }, {}});  // rim
    r.push_back({[](Canvas& c) { heart(c, 360, 580, 54); }, {}});
    p.details = [](Canvas& c) {
        smileyFace(c, 360, 230, 62);
        // The veins start at the leaves' bases and stop short of the tips.
        inkCurve(c, {{362, 440}, {300, 405}, {240, 372}}, 4);  // leaf veins
        inkCurve(c, {{358, 470}, {420, 435}, {480, 402}}, 4);
    };
    return p;
}

ColouringPicture treePicture() {
    ColouringPicture p{"tree", 9, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 590); }, {}});
    r.push_back({[](Canvas& c) {  // trunk, wider at its foot
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 290, 628);
                     // The two sides mirror each other about x 360, so a change to one curve needs
                     // its counterpart in the other: 325 pairs with 395, 330 with 390.
                     cairo_curve_to(cr, 325, 580, 330, 500, 328, 380);
                     cairo_line_to(cr, 392, 380);
                     cairo_curve_to(cr, 390, 500, 395, 580, 430, 628);
                     cairo_close_path(cr);
                 },
                 {}});
    // Overlaps the trunk's flat top at y 380, so it has to be pushed after the trunk and before
    // the apples.
    r.push_back({[](Canvas& c) { scalloped(c, 360, 245, 215, 150, 11, 26); }, {}});  // crown
    const Pt apples[] = {{250, 195}, {345, 145}, {455, 185}, {290, 300}, {410, 290}, {525, 270}, {195, 285}};
    for (Pt a : apples) r.push_back({[a](Canvas& c) { circle(c, a.x, a.y, 27); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 535, 560, 27); }, {}});  // apples in the basket
    r.push_back({[](Canvas& c) { circle(c, 592, 556, 27); }, {}});
    // The basket comes after its two apples and hides their lower parts, so they seem to lie
    // inside.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{485, 570}, {645, 570}, {622, 648}, {508, 648}});
                 },
                 {}});                                              // basket
    r.push_back({[](Canvas& c) { circle(c, 205, 628, 25); }, {}});  // an apple that fell
    p.details = [](Canvas& c) {
        // Repeats the centres of all the apples, in the crown, in the basket and on the ground; a
        // moved apple needs its stem moved here too.
        const Pt stems[] = {{250, 195}, {345, 145}, {455, 185}, {290, 300}, {410, 290},
                            {525, 270}, {195, 285}, {535, 560}, {592, 556}, {205, 628}};
        for (Pt s : stems) {
            const double top = s.y - (s.y > 500 ? 25 : 27);
            // The stem starts 4 inside the apple's top so that it joins on: (250, 195) gives a top
            // of 168, a start at y 172 and an end at (258, 154).
            inkCurve(c, {{s.x, top + 4}, {s.x + 3, top - 6}, {s.x + 8, top - 14}}, 4);
        }
        c.ellipse(360, 470, 12, 20);  // the knot hole in the trunk
        // Fills with whatever source the context has at this point, and empties the path so that
        // the knot hole does not become part of the clip below.
        cairo_fill(c.cr());
        // A cairo clip can only be made smaller, so the state is saved here and restored after the
        // weave; otherwise later drawing on this context would stay confined to the basket.
        cairo_save(c.cr());  // the basket's weave
        polygon(c, {{485, 570}, {645, 570}, {622, 648}, {508, 648}});
        cairo_clip(c.cr());
        // The lines are deliberately longer than the basket, which narrows towards its foot; the
        // clip trims them to its slanting sides.
        for (double y : {596.0, 622.0}) inkLine(c, {{480, y}, {650, y}}, 4);
        for (double x : {530.0, 565.0, 600.0}) inkLine(c, {{x, 570}, {x, 650}}, 4);
        cairo_restore(c.cr());
    };
    return p;
}

}  // namespace content
