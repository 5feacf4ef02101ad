// Colouring pictures of food and plants: a cupcake, a pizza, a bowl of fruit, a birthday cake and a
// cactus in its pot. Coordinates are pixels on the 720 x 680 picture, y down; regions are listed
// bottom first. Sprinkles, seeds and olives are small regions a child zooms in to reach.
#include <cmath>
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// Composes still lifes from stacked outlines, with a few helpers for shapes that take a name or
// are needed at several sizes. The picture functions fill a ColouringPicture with region
// callables, back to front, and one details callable for inked lines. Where a region could spill
// over its parent, it carries the parent's outline as a second path, written out again, so both
// copies must change together. Positions shared by regions and details, such as the olives, are
// also repeated and have to agree.
void cupcakeFrosting(Canvas& c) { scalloped(c, 360, 300, 210, 120, 10, 26); }
void pizzaSlice(Canvas& c) { polygon(c, {{120, 160}, {620, 160}, {370, 640}}); }
// Layers are centred on x 360 and 130 high. Their tops are 120 apart in cakePicture, so each upper
// layer reaches 10 into the one below, and the lowest ends at y 600, on the stand.
void cakeLayer(Canvas& c, double top, double width) { c.roundedRect(360 - width / 2, top, width, 130, 14); }

}  // namespace

ColouringPicture cupcakePicture() {
    ColouringPicture p{"cupcake", 22, true, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { heart(c, 100, 120, 70); }, {}});
    r.push_back({[](Canvas& c) { star(c, 620, 110, 40, 17, 5); }, {}});
    r.push_back({[](Canvas& c) {
                     // These corners are repeated as the second path of every pleat below; keep
                     // the two in step.
                     polygon(c, {{175, 390}, {545, 390}, {495, 640}, {225, 640}});
                 },
                 {}});             // the case
    for (int i = 0; i < 4; ++i) {  // its pleats
        // Gives 215, 305, 395 and 485. The last pleat ends at x 520 at the bottom, where the case
        // has narrowed to 495, so the case's outline is needed to bound it.
        const double x = 215 + i * 90;
        r.push_back({[x](Canvas& c) {
                         polygon(c, {{x, 390}, {x + 45, 390}, {x + 35, 640}, {x + 10, 640}});
                     },
                     [](Canvas& c) {
                         polygon(c, {{175, 390}, {545, 390}, {495, 640}, {225, 640}});
                     }});
    }
    // Comes after the case and pleats so that its scallops overlap their straight top edge.
    r.push_back({cupcakeFrosting, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 360, 215, 140, 80, 8, 22, 20); }, {}});
    const Pt sprinkles[] = {{250, 320}, {310, 350}, {420, 345}, {480, 315}, {290, 250},
                            {430, 250}, {360, 300}, {200, 290}, {520, 285}, {360, 190}};
    // The points are centres, hence the offsets of half the width and height. A corner radius of 7
    // is half the height and makes the ends round: (250, 320) gives a pill from x 237 to 263.
    for (Pt s : sprinkles) r.push_back({[s](Canvas& c) { c.roundedRect(s.x - 13, s.y - 7, 26, 14, 7); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 360, 120, 45); }, {}});  // cherry
    p.details = [](Canvas& c) {
        // The stalk starts about 2 inside the top of the cherry, so the two join.
        inkCurve(c, {{370, 78}, {390, 40}, {420, 25}}, 5);
        inkCurve(c, {{335, 110}, {345, 98}, {358, 94}}, 4);
    };
    return p;
}

ColouringPicture pizzaPicture() {
    ColouringPicture p{"pizza", 23, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { c.ellipse(360, 400, 340, 260); }, {}});  // the plate
    // The inner ellipse leaves a rim 50 wide at the sides and 45 at top and bottom.
    r.push_back({[](Canvas& c) { c.ellipse(360, 400, 290, 215); }, {}});
    r.push_back({pizzaSlice, {}});
    // Laid over the slice's straight top edge at y 160, and 20 longer than it at either end.
    r.push_back({[](Canvas& c) { c.roundedRect(100, 130, 540, 60, 30); }, {}});  // crust
    r.push_back({[](Canvas& c) {                                                 // the cheese, dripping
                     smoothClosed(c, {{165, 200},
                                      {575, 200},
                                      {540, 270},
                                      {500, 300},
                                      {470, 280},
                                      {430, 420},
                                      {380, 540},
                                      {330, 430},
                                      {290, 300},
                                      {250, 330},
                                      {210, 270}});
                 },
                 {}});
    for (Pt s : {Pt{260, 240}, Pt{460, 240}, Pt{370, 330}, Pt{330, 450}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 34); }, {}});  // salami
    // No olive touches a salami: the closest centres, (420, 300) and (370, 330), are about 58
    // apart, against radii of 34 + 15 = 49. Check this when moving one.
    for (Pt s : {Pt{340, 240}, Pt{420, 300}, Pt{300, 330}, Pt{390, 420}, Pt{520, 225}, Pt{200, 225}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 15); }, {}});  // olives
    for (Pt s : {Pt{300, 270}, Pt{410, 370}})
        r.push_back({[s](Canvas& c) {
                         // The leaf is slung diagonally through the point: (300, 270) gives a leaf
                         // from (278, 280) up to (322, 260).
                         leaf(c, {s.x - 22, s.y + 10}, {s.x + 22, s.y - 10}, 18);
                     },
                     {}});  // basil
    p.details = [](Canvas& c) {
        // The same six points as the olive regions; a dot left behind would no longer mark an
        // olive's hole.
        for (Pt s : {Pt{340, 240}, Pt{420, 300}, Pt{300, 330}, Pt{390, 420}, Pt{520, 225}, Pt{200, 225}})
            inkDot(c, s.x, s.y, 4);
        for (double x : {160.0, 260.0, 360.0, 460.0, 560.0})
            inkCurve(c, {{x, 150}, {x + 20, 145}, {x + 40, 150}}, 4);
    };
    return p;
}

ColouringPicture fruitBowlPicture() {
    ColouringPicture p{"fruit", 24, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { band(c, 560, 700); }, {}});  // the table
    r.push_back({[](Canvas& c) {                              // banana
                     smoothClosed(c, {{150, 300},
                                      {260, 360},
                                      {420, 360},
                                      {560, 270},
                                      {575, 290},
                                      {440, 410},
                                      {250, 410},
                                      {140, 320}});
                 },
                 {}});
    r.push_back({[](Canvas& c) { circle(c, 250, 350, 80); }, {}});  // apple
    r.push_back({[](Canvas& c) { leaf(c, {255, 272}, {310, 235}, 22); }, {}});
    r.push_back(
        {[](Canvas& c) {  // pear
             smoothClosed(
                 c, {{470, 220}, {500, 260}, {540, 340}, {520, 410}, {430, 420}, {400, 350}, {440, 270}});
         },
         {}});
    // Neighbours in the upper rows are 25 across and 30 down, about 39 apart, so circles of radius
    // 19 just clear each other. The last grape is only 25 down and overlaps the two above it.
    const Pt grapes[] = {{360, 260}, {335, 290}, {385, 290}, {310, 320}, {360, 320},
                         {410, 320}, {335, 350}, {385, 350}, {360, 375}};
    for (Pt g : grapes) r.push_back({[g](Canvas& c) { circle(c, g.x, g.y, 19); }, {}});
    r.push_back({[](Canvas& c) {  // the bowl
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     // The bowl follows all the fruit so that it hides their lower parts: the
                     // apple, for one, reaches down to y 430, well below the opening at 390. The
                     // rim in turn covers the bowl's straight top edge.
                     cairo_move_to(cr, 100, 390);
                     cairo_line_to(cr, 620, 390);
                     cairo_curve_to(cr, 610, 520, 500, 560, 360, 560);
                     cairo_curve_to(cr, 220, 560, 110, 520, 100, 390);
                     cairo_close_path(cr);
                 },
                 {}});
    r.push_back({[](Canvas& c) { c.roundedRect(85, 378, 550, 28, 14); }, {}});  // rim
    // Adding 25 turns the list into 225, 315, 405 and 495, a row evenly placed about the bowl's
    // middle at 360.
    for (double x : {200.0, 290.0, 380.0, 470.0})
        r.push_back({[x](Canvas& c) { heart(c, x + 25, 450, 40); }, {}});        // hearts painted on the bowl
    r.push_back({[](Canvas& c) { c.roundedRect(300, 555, 120, 30, 10); }, {}});  // foot
    r.push_back({[](Canvas& c) { c.ellipse(610, 630, 50, 26); }, {}});           // an orange slice
    p.details = [](Canvas& c) {
        inkCurve(c, {{250, 272}, {246, 250}, {252, 232}}, 5);  // stalks
        inkCurve(c, {{470, 222}, {476, 200}, {490, 185}}, 5);
        inkCurve(c, {{360, 238}, {362, 222}, {372, 210}}, 5);
        for (int i = 0; i < 6; ++i) {
            // Six spokes, 30 degrees apart, starting at the left. With y down, angles past pi
            // point upwards, so i = 3 gives the upright one, ending at (610, 618). The radii 42
            // and 22 flatten the fan to suit the ellipse.
            const double a = kPi + i * kPi / 6;
            inkLine(c, {{610, 640}, {610 + 42 * std::cos(a), 640 + 22 * std::sin(a)}}, 3);
        }
    };
    return p;
}

ColouringPicture cakePicture() {
    ColouringPicture p{"cake", 25, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { c.roundedRect(80, 600, 560, 40, 20); }, {}});  // the stand
    r.push_back({[](Canvas& c) { cakeLayer(c, 470, 480); }, {}});
    r.push_back({[](Canvas& c) { cakeLayer(c, 350, 380); }, {}});
    r.push_back({[](Canvas& c) { cakeLayer(c, 230, 280); }, {}});
    // Pt serves here as a plain pair, top and width, not a position. The values repeat the three
    // layers above. All icing comes after all layers, so a lower layer's icing also covers the
    // bottom edge of the layer standing on it.
    for (Pt layer : {Pt{470, 480}, Pt{350, 380}, Pt{230, 280}}) {  // icing dripping over each layer
        const double top = layer.x, w = layer.y;
        r.push_back({[top, w](Canvas& c) {
                         std::vector<Pt> edge = {{360 - w / 2 - 4, top - 4}, {360 + w / 2 + 4, top - 4}};
                         // Counts down so that the drips run from right to left and carry on round
                         // from the top right corner; counting up would make the outline cross
                         // itself. Odd points hang 50, even ones 25: the bottom layer gets (600,
                         // 495), (520, 520) and so on to (120, 495).
                         for (int i = 6; i >= 0; --i)
                             edge.push_back({360 - w / 2 + w * i / 6.0, top + (i % 2 ? 50 : 25)});
                         smoothClosed(c, edge);
                     },
                     {}});
    }
    for (double x : {300.0, 360.0, 420.0}) {  // candles and flames
        // The candles end at y 235, 5 inside the top layer, and follow the icing so that they
        // stand in front of it.
        r.push_back({[x](Canvas& c) { c.roundedRect(x - 11, 140, 22, 95, 6); }, {}});
        r.push_back({[x](Canvas& c) { leaf(c, {x, 135}, {x, 85}, 24); }, {}});
    }
    // Runs from x 170 to 550, which leaves 50 to each side of the layer.
    for (int i = 0; i < 6; ++i)  // dots on the bottom layer
        r.push_back({[i](Canvas& c) { circle(c, 170 + i * 76, 565, 14); }, {}});
    for (Pt b : {Pt{90, 200}, Pt{630, 240}})
        r.push_back({[b](Canvas& c) { c.ellipse(b.x, b.y, 46, 56); }, {}});  // balloons
    p.details = [](Canvas& c) {
        // The strings start at the balloons' lowest points, 200 + 56 and 240 + 56.
        inkCurve(c, {{90, 256}, {110, 350}, {90, 440}}, 3);
        inkCurve(c, {{630, 296}, {610, 390}, {630, 480}}, 3);
        for (double x : {300.0, 360.0, 420.0}) inkLine(c, {{x, 135}, {x, 142}}, 3);
    };
    return p;
}

ColouringPicture cactusPicture() {
    ColouringPicture p{"cactus", 26, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { circle(c, 600, 110, 60); }, {}});
    // An arm is two rounded bars, one upright and one level, that overlap at the elbow. The level
    // bars reach 30 under the trunk, which is pushed later and hides their ends.
    r.push_back({[](Canvas& c) { c.roundedRect(180, 260, 70, 150, 35); }, {}});  // arms
    r.push_back({[](Canvas& c) { c.roundedRect(200, 370, 120, 60, 30); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(470, 200, 70, 170, 35); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(400, 330, 120, 60, 30); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(290, 150, 140, 380, 70); }, {}});  // trunk
    r.push_back({[](Canvas& c) { scalloped(c, 360, 140, 40, 30, 6, 12); }, {}});  // flower on top
    r.push_back({[](Canvas& c) { circle(c, 360, 140, 14); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 505, 195, 26, 20, 5, 9); }, {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{215, 500}, {505, 500}, {470, 660}, {250, 660}});
                 },
                 {}});  // pot
    r.push_back({[](Canvas& c) { c.roundedRect(195, 480, 330, 50, 12); }, {}});
    // The stripe is given by its top and bottom alone, so its sides have to come from the pot's
    // outline, repeated here as the second path.
    r.push_back({[](Canvas& c) { band(c, 570, 600); },
                 [](Canvas& c) {
                     polygon(c, {{215, 500}, {505, 500}, {470, 660}, {250, 660}});
                 }});
    // These have no second path and must fit by themselves: at y 625 the pot runs from about 242
    // to 478, the dots from 248 to 472.
    for (double x : {260.0, 330.0, 400.0, 460.0})
        r.push_back({[x](Canvas& c) { circle(c, x, 625, 12); }, {}});
    p.details = [](Canvas& c) {
        for (double x : {330.0, 390.0}) inkLine(c, {{x, 190}, {x, 500}}, 4);  // ribs
        const Pt spines[] = {{305, 230}, {415, 260}, {305, 330}, {415, 380},
                             {305, 430}, {200, 300}, {520, 250}};
        // Each spine is a small V opening upwards from its point.
        for (Pt s : spines) {
            inkLine(c, {{s.x, s.y}, {s.x - 12, s.y - 8}}, 3);
            inkLine(c, {{s.x, s.y}, {s.x + 12, s.y - 8}}, 3);
        }
        pupil(c, 340, 300, 10, 13);
        pupil(c, 380, 300, 10, 13);
        inkCurve(c, {{340, 335}, {360, 350}, {380, 335}}, 5);
        inkRays(c, 600, 110, 72, 92, 8);  // sun rays
    };
    return p;
}

}  // namespace content
