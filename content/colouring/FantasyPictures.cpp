// Colouring pictures from fairy tales: a castle with flags, a friendly dragon, a unicorn under a
// rainbow and a mushroom house. Coordinates are pixels on the 720 x 680 picture, y down; regions
// are listed bottom first.
#include <cmath>
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// Builds pictures as data: a function makes a ColouringPicture, appends callables to its regions
// and sets one details callable for line work that is not a region. The path code written out here
// only traces closed cairo outlines and leaves the painting to whoever runs the callable. Since
// the callables outlive the function that made them, they copy parameters and loop values rather
// than refer to them. Push order is depth, so a shape meant to hide another's edge has to come
// later. Lines in details repeat region coordinates by hand and must be moved along with them.
void tower(std::vector<ColouringRegion>& r, double x, double top, double width) {
    // The foot is fixed at y 560, the bottom of the castle wall (330 + 230), so the height follows
    // from top: 250 gives 310 and 170 gives 390.
    r.push_back({[=](Canvas& c) { c.roundedRect(x, top, width, 560 - top, 4); }, {}});
    r.push_back({[=](Canvas& c) {
                     // The eaves stick out 15 on either side and sit 2 below the tower's top edge,
                     // so no gap shows. For x 60, top 250 and width 120 the corners are (45, 252),
                     // (120, 140) and (195, 252).
                     polygon(c, {{x - 15, top + 2}, {x + width / 2, top - 110}, {x + width + 15, top + 2}});
                 },
                 {}});  // its roof
    r.push_back({[=](Canvas& c) {
                     // The flag hangs from the tower's axis, its lowest corner 8 above the roof's
                     // tip (top - 118 against top - 110). The pole that bridges this gap is inked
                     // in castlePicture's details.
                     polygon(c, {{x + width / 2, top - 150},
                                 {x + width / 2 + 45, top - 135},
                                 {x + width / 2, top - 118}});
                 },
                 {}});  // its flag
    r.push_back({[=](Canvas& c) {
                     cairo_t* cr = c.cr();
                     const double cx = x + width / 2;
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, cx - 16, top + 90);
                     // With y down, the sweep from pi to 2 pi passes over the top from left to
                     // right and makes the round head. Cairo joins the point set before it to the
                     // start of the arc, which gives the straight left side.
                     cairo_arc(cr, cx, top + 60, 16, kPi, 2 * kPi);
                     cairo_line_to(cr, cx + 16, top + 90);
                     cairo_close_path(cr);
                 },
                 {}});  // its window
}

void rainbowBand(Canvas& c, double outer, double inner) {
    cairo_t* cr = c.cr();
    // Drops any current point, because cairo_arc would otherwise draw a line from it to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 360, 420, outer, kPi, 2 * kPi);
    // The inner arc runs backwards so that the outline turns round at the right foot and returns
    // to the left one. Cairo adds the right foot's edge itself, and closing the path adds the
    // left.
    cairo_arc_negative(cr, 360, 420, inner, 2 * kPi, kPi);
    cairo_close_path(cr);
}

void mushroomCap(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 110, 330);
    // The control points at y 60 only pull the curve: its highest point is at x 360, y 127.5. The
    // underside sags in the same way to y 352.5, not 360.
    cairo_curve_to(cr, 120, 60, 600, 60, 610, 330);
    cairo_curve_to(cr, 500, 360, 220, 360, 110, 330);
    cairo_close_path(cr);
}

}  // namespace

ColouringPicture castlePicture() {
    ColouringPicture p{"castle", 27, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 590); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 505, 70, 70, 28, 7, 12); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(170, 330, 380, 230, 4); }, {}});  // the wall
    // The blocks end at y 336, 6 below the wall's top edge, so they cover that edge and stand on
    // the wall without a gap.
    for (double x : {192.0, 250.0, 434.0, 492.0})  // battlements, between the towers
        r.push_back({[x](Canvas& c) { c.roundedRect(x, 300, 36, 36, 3); }, {}});
    tower(r, 60, 250, 120);
    tower(r, 540, 250, 120);
    // The middle tower is 80 taller than the outer two and stands in front of the wall. It must
    // come before the gate, which is drawn on its foot.
    tower(r, 300, 170, 120);
    r.push_back({[](Canvas& c) { arch(c, 360, 470, 55, 560); }, {}});  // the gate
    r.push_back({[](Canvas& c) {
                     // The top edge runs from 305 to 415, the gate's 360 plus and minus 55. The
                     // lower corners lie at y 700, below the 680 high picture, so the bridge runs
                     // off the page with no closing edge in sight.
                     polygon(c, {{305, 560}, {415, 560}, {470, 700}, {250, 700}});
                 },
                 {}});  // the bridge
    for (double x : {215.0, 480.0}) r.push_back({[x](Canvas& c) { heart(c, x, 410, 36); }, {}});  // shields
    for (Pt f : {Pt{60, 640}, Pt{110, 620}, Pt{610, 640}, Pt{660, 615}})
        r.push_back({[f](Canvas& c) { scalloped(c, f.x, f.y, 12, 12, 5, 7); }, {}});  // flowers
    p.details = [](Canvas& c) {
        for (double x : {330.0, 360.0, 390.0}) inkLine(c, {{x, 430}, {x, 560}}, 4);  // the gate's bars
        // Flagpoles, placed by tower axis and top - 135. For the left tower the pole runs from y
        // 155, inside the roof whose tip is at 140, up to 90, just above the flag's top corner at
        // 100.
        for (Pt s : {Pt{120, 115}, Pt{600, 115}, Pt{360, 35}})
            inkLine(c, {{s.x, s.y + 40}, {s.x, s.y - 25}}, 4);
        for (double y : {390.0, 450.0, 510.0}) {  // stones
            inkLine(c, {{190, y}, {230, y}}, 4);
            inkLine(c, {{490, y + 20}, {530, y + 20}}, 4);
        }
    };
    return p;
}

ColouringPicture dragonPicture() {
    ColouringPicture p{"dragon", 28, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 600); }, {}});
    r.push_back({[](Canvas& c) {  // tail, curling round to an arrow tip
                     smoothClosed(c, {{250, 470},
                                      {150, 520},
                                      {90, 470},
                                      {70, 400},
                                      {100, 400},
                                      {120, 460},
                                      {170, 485},
                                      {240, 430}});
                 },
                 {}});
    r.push_back({[](Canvas& c) { polygon(c, {{70, 410}, {50, 350}, {110, 380}}); }, {}});
    r.push_back(
        {[](Canvas& c) {  // the wing
             polygon(c, {{300, 300}, {220, 120}, {300, 170}, {360, 110}, {400, 190}, {460, 160}, {430, 300}});
         },
         {}});
    r.push_back({[](Canvas& c) { c.ellipse(330, 450, 130, 110); }, {}});  // body
    r.push_back({[](Canvas& c) { c.ellipse(350, 480, 75, 75); }, {}});    // belly
    // The stripes reach 50 either side of the belly's centre line. At y 440 the belly is about 63
    // wide on each side, so they stay inside it without needing a second path.
    for (double y : {440.0, 480.0, 520.0})
        r.push_back({[y](Canvas& c) { c.ellipse(350, y, 50, 13); }, {}});       // its stripes
    r.push_back({[](Canvas& c) { c.roundedRect(240, 520, 60, 90, 25); }, {}});  // legs
    r.push_back({[](Canvas& c) { c.roundedRect(380, 520, 60, 90, 25); }, {}});
    r.push_back({[](Canvas& c) {  // neck
                     polygon(c, {{380, 380}, {450, 260}, {510, 280}, {450, 420}});
                 },
                 {}});
    for (int i = 0; i < 4; ++i)  // spikes down the back
        r.push_back({[i](Canvas& c) {
                         // Each spike starts 45 further right and 10 higher than the last and is
                         // 38 wide, which leaves 7 between them. The first begins at (150, 382),
                         // the fourth at (285, 352).
                         const double x = 150 + i * 45.0, y = 360 - i * 10.0;
                         polygon(c, {{x, y + 22}, {x + 18, y - 18}, {x + 38, y + 14}});
                     },
                     {}});
    r.push_back({[](Canvas& c) { c.ellipse(510, 230, 90, 70); }, {}});                       // head
    // The snout covers the front of the head and ends at x 630, where the upper puff of flame
    // begins.
    r.push_back({[](Canvas& c) { c.ellipse(585, 255, 45, 35); }, {}});                       // snout
    r.push_back({[](Canvas& c) { polygon(c, {{470, 175}, {455, 110}, {505, 165}}); }, {}});  // horns
    r.push_back({[](Canvas& c) { polygon(c, {{520, 165}, {540, 100}, {555, 170}}); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 520, 215, 20); }, {}});              // eye
    r.push_back({[](Canvas& c) { leaf(c, {630, 250}, {700, 200}, 28); }, {}});  // a puff of flame
    r.push_back({[](Canvas& c) { leaf(c, {632, 262}, {705, 285}, 22); }, {}});
    for (Pt f : {Pt{90, 630}, Pt{620, 640}})
        r.push_back({[f](Canvas& c) { scalloped(c, f.x, f.y, 14, 14, 5, 8); }, {}});
    p.details = [](Canvas& c) {
        // Set 4 right and 3 down from the middle of the eye, so the dragon looks towards its
        // snout; it still fits in the radius of 20.
        pupil(c, 524, 218, 9, 12);
        inkDot(c, 595, 245, 5);
        inkDot(c, 612, 250, 5);
        inkCurve(c, {{555, 280}, {585, 290}, {615, 280}}, 5);
        // Claws, at 8, 30 and 52 from the leg's left edge and ending at its bottom, 520 + 90 =
        // 610. The next line does the same for the leg at 380.
        for (double x : {248.0, 270.0, 292.0}) inkLine(c, {{x, 598}, {x, 610}}, 4);
        for (double x : {388.0, 410.0, 432.0}) inkLine(c, {{x, 598}, {x, 610}}, 4);
        inkLine(c, {{300, 180}, {340, 280}}, 4);  // the wing's ribs
        inkLine(c, {{400, 190}, {380, 280}}, 4);
    };
    return p;
}

ColouringPicture unicornPicture() {
    ColouringPicture p{"unicorn", 29, false, {}, {}};
    auto& r = p.regions;
    // One band's inner radius is the next one's outer radius, so they meet without gaps: 340 to
    // 310, then 310 to 280, down to 220 to 190.
    for (int i = 0; i < 5; ++i)  // the rainbow, outside in
        r.push_back({[i](Canvas& c) { rainbowBand(c, 340 - i * 30, 310 - i * 30); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 70, 420, 80, 40, 7, 14); }, {}});  // clouds at its feet
    r.push_back({[](Canvas& c) { scalloped(c, 650, 420, 80, 40, 7, 14); }, {}});
    r.push_back({[](Canvas& c) { meadow(c, 580); }, {}});
    // These legs go before the body, which hides their tops, while the front pair comes after it
    // and overlaps it. That order alone shows which legs are nearer.
    r.push_back({[](Canvas& c) { c.roundedRect(260, 470, 40, 130, 16); }, {}});  // back legs
    r.push_back({[](Canvas& c) { c.roundedRect(420, 470, 40, 130, 16); }, {}});
    r.push_back({[](Canvas& c) {
                     // The root at (230, 430) lies inside the body's ellipse, so the body drawn
                     // next hides where the tail joins.
                     smoothClosed(c, {{230, 430}, {170, 470}, {140, 560}, {200, 520}, {220, 470}});
                 },
                 {}});                                                           // tail
    r.push_back({[](Canvas& c) { c.ellipse(350, 450, 140, 80); }, {}});          // body
    r.push_back({[](Canvas& c) { c.roundedRect(300, 480, 40, 130, 16); }, {}});  // front legs
    r.push_back({[](Canvas& c) { c.roundedRect(450, 480, 40, 130, 16); }, {}});
    // Hooves, for the front pair only: x is a front leg's left edge. The hoof is 2 wider on each
    // side and ends at y 614, 4 below the leg, so the leg's rounded foot is covered.
    for (double x : {300.0, 450.0})
        r.push_back({[x](Canvas& c) { c.roundedRect(x - 2, 590, 44, 24, 8); }, {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{420, 420}, {450, 300}, {520, 300}, {500, 430}});
                 },
                 {}});                                                                       // neck
    r.push_back({[](Canvas& c) { c.ellipse(510, 270, 70, 50); }, {}});                       // head
    r.push_back({[](Canvas& c) { c.ellipse(565, 290, 34, 28); }, {}});                       // muzzle
    r.push_back({[](Canvas& c) { polygon(c, {{490, 225}, {520, 130}, {530, 228}}); }, {}});  // horn
    r.push_back({[](Canvas& c) { polygon(c, {{470, 230}, {465, 190}, {495, 222}}); }, {}});  // ear
    for (int i = 0; i < 3; ++i)  // the mane's locks
        r.push_back({[i](Canvas& c) {
                         leaf(c, {470 - i * 12.0, 240 + i * 55.0}, {410 - i * 15.0, 300 + i * 55.0}, 40);
                     },
                     {}});
    for (Pt s : {Pt{110, 90}, Pt{610, 80}, Pt{360, 40}})
        r.push_back({[s](Canvas& c) { star(c, s.x, s.y, 19, 8, 5); }, {}});
    p.details = [](Canvas& c) {
        pupil(c, 520, 262, 8, 10);
        inkDot(c, 575, 292, 4);
        inkCurve(c, {{548, 310}, {565, 318}, {582, 308}}, 4);
        for (double y : {160.0, 190.0}) inkLine(c, {{510, y}, {528, y - 8}}, 3);  // the horn's twist
    };
    return p;
}

ColouringPicture mushroomHousePicture() {
    ColouringPicture p{"mushroom", 30, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 590); }, {}});
    // The top edge at y 320 has to lie under the cap, whose underside reaches lower, so the stalk
    // is pushed first.
    r.push_back({[](Canvas& c) { c.roundedRect(200, 320, 320, 290, 40); }, {}});  // the stalk is the house
    r.push_back({mushroomCap, {}});
    // The middle spot is larger, radius 45, and its top at y 95 rises above the cap's edge at
    // 127.5. The spots therefore carry the cap's outline as their second path, the shape they have
    // to stay within.
    for (Pt s :
         {Pt{230, 200}, Pt{360, 140}, Pt{490, 200}, Pt{300, 280}, Pt{430, 280}, Pt{170, 290}, Pt{560, 290}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, s.x == 360 ? 45 : 32); }, mushroomCap});  // spots
    r.push_back({[](Canvas& c) { arch(c, 360, 500, 45, 610); }, {}});  // the door
    r.push_back({[](Canvas& c) { circle(c, 255, 430, 32); }, {}});  // round windows
    r.push_back({[](Canvas& c) { circle(c, 465, 430, 32); }, {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{330, 610}, {390, 610}, {430, 700}, {290, 700}});
                 },
                 {}});                          // path
    for (Pt s : {Pt{80, 560}, Pt{640, 560}}) {  // little mushrooms beside it
        r.push_back({[s](Canvas& c) { c.roundedRect(s.x - 12, s.y, 24, 50, 8); }, {}});
        r.push_back({[s](Canvas& c) {
                         cairo_t* cr = c.cr();
                         cairo_new_sub_path(cr);
                         // The half disc has its flat side 6 below the stem's top, so it covers
                         // the stem's rounded upper corners. Closing the path draws that flat
                         // side.
                         cairo_arc(cr, s.x, s.y + 6, 40, kPi, 2 * kPi);
                         cairo_close_path(cr);
                     },
                     {}});
    }
    for (Pt b : {Pt{140, 110}, Pt{600, 100}}) r.push_back({[b](Canvas& c) { heart(c, b.x, b.y, 34); }, {}});
    p.details = [](Canvas& c) {
        inkDot(c, 392, 560, 6);
        // The window bars span exactly the circles' width and height, 32 either way from (x, 430).
        for (double x : {255.0, 465.0}) {
            inkLine(c, {{x - 32, 430}, {x + 32, 430}}, 4);
            inkLine(c, {{x, 398}, {x, 462}}, 4);
        }
        inkCurve(c, {{470, 610}, {480, 570}, {470, 540}}, 4);  // a vine
    };
    return p;
}

}  // namespace content
