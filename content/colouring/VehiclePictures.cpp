// Colouring pictures of vehicles: a steam train, a sailing boat, a hot-air balloon, a tractor and
// an aeroplane. Coordinates are pixels on the 720 x 680 picture, y down; regions are listed bottom
// first.
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// Used as the main sail's shape and as the clip of its stripe. The upright edge at x 386 stands 6
// pixels clear of the mast, which ends at 380.
void sail(Canvas& c) { polygon(c, {{386, 90}, {386, 440}, {610, 440}}); }
// The envelope is a region of its own and also the clip of its five panels, so moving a point here
// reshapes them too. The points mirror about x = 360, for example 545 and 175.
void balloonEnvelope(Canvas& c) {
    smoothClosed(c, {{360, 40},
                     {500, 90},
                     {545, 220},
                     {480, 360},
                     {400, 430},
                     {320, 430},
                     {240, 360},
                     {175, 220},
                     {220, 90}});
}
// Clip for the stripe and the nose as well as the body's own shape. The corner radius of 55 is
// half the height of 110, which makes both ends half circles.
void planeBody(Canvas& c) { c.roundedRect(90, 300, 520, 110, 55); }

// Adds two regions, so each call takes two piece numbers. The hub follows the wheel because the
// wheel's fill would erase it; for a radius of 110 the hub's is 44.
void wheelWithHub(std::vector<ColouringRegion>& r, double cx, double cy, double radius) {
    // The values are captured by copy because the shape is drawn long after this function has
    // returned.
    r.push_back({[=](Canvas& c) { circle(c, cx, cy, radius); }, {}});
    r.push_back({[=](Canvas& c) { circle(c, cx, cy, radius * 0.4); }, {}});
}

}  // namespace

ColouringPicture trainPicture() {
    ColouringPicture p{"train", 17, true, {}, {}};
    auto& r = p.regions;
    // The ground comes first, so that whatever overlaps it erases its line rather than the
    // reverse.
    r.push_back({[](Canvas& c) { meadow(c, 600); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(10, 565, 700, 24, 8); }, {}});     // rails
    r.push_back({[](Canvas& c) { scalloped(c, 470, 120, 50, 34, 6, 12); }, {}});  // puffs of smoke
    r.push_back({[](Canvas& c) { scalloped(c, 570, 70, 40, 28, 6, 10); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 655, 40, 30, 20, 5, 8); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(60, 380, 220, 150, 12); }, {}});  // carriage
    // Overlaps the carriage's top by 10 pixels, from y 380 to 390, and hides that edge because it
    // comes later.
    r.push_back({[](Canvas& c) { c.roundedRect(50, 360, 240, 30, 10); }, {}});   // its roof
    r.push_back({[](Canvas& c) { c.roundedRect(85, 410, 70, 60, 8); }, {}});     // its windows
    r.push_back({[](Canvas& c) { c.roundedRect(185, 410, 70, 60, 8); }, {}});
    // Sits between carriage and cab in the order as well: its left end lies over the carriage,
    // which ends at x 280, and its right end goes under the cab, which starts at 320.
    r.push_back({[](Canvas& c) { c.roundedRect(270, 490, 60, 14, 6); }, {}});     // coupling
    r.push_back({[](Canvas& c) { c.roundedRect(320, 270, 150, 260, 12); }, {}});  // cab
    r.push_back({[](Canvas& c) { c.roundedRect(305, 245, 180, 35, 12); }, {}});   // cab roof
    r.push_back({[](Canvas& c) { c.roundedRect(350, 300, 90, 80, 8); }, {}});     // cab window
    // Starts 10 pixels inside the cab, which ends at x 470, so the two join without a gap.
    r.push_back({[](Canvas& c) { c.roundedRect(460, 360, 200, 170, 30); }, {}});  // boiler
    r.push_back({[](Canvas& c) {
                     polygon(c, {{515, 360}, {505, 230}, {575, 230}, {565, 360}});
                 },
                 {}});  // chimney
    // Covers the chimney's top edge at y 230, so it has to follow the chimney.
    r.push_back({[](Canvas& c) { c.roundedRect(495, 215, 90, 28, 10); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 620, 395, 14); }, {}});                           // lamp
    r.push_back({[](Canvas& c) { polygon(c, {{660, 470}, {700, 560}, {660, 560}}); }, {}});  // cow-catcher
    // Eighteen regions come before this, so the five calls fill pieces 19 to 28. The wheels reach
    // y 578 or 577, over the rails that start at 565.
    wheelWithHub(r, 115, 540, 38);
    wheelWithHub(r, 225, 540, 38);
    wheelWithHub(r, 395, 525, 52);
    wheelWithHub(r, 520, 540, 38);
    wheelWithHub(r, 620, 540, 38);
    p.details = [](Canvas& c) {
        // Joins the centre of the large wheel to that of the front one. As a detail it passes over
        // the wheel between them without being erased.
        inkLine(c, {{395, 525}, {620, 540}}, 8);  // the driving rod
        // The sleepers start at y 589, the lower edge of the rails (565 + 24).
        for (double x : {40.0, 160.0, 280.0, 400.0, 520.0, 640.0})
            inkLine(c, {{x, 589}, {x + 20, 620}}, 5);                                // sleepers
        for (double x : {510.0, 560.0, 610.0}) inkLine(c, {{x, 365}, {x, 525}}, 4);  // the boiler's bands
    };
    return p;
}

ColouringPicture sailboatPicture() {
    ColouringPicture p{"sailboat", 18, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { circle(c, 120, 110, 60); }, {}});  // sun
    r.push_back({[](Canvas& c) { scalloped(c, 560, 80, 80, 32, 7, 14, 10); }, {}});
    // The islands reach down to y 503; the sea added next erases their lower part, leaving the
    // tops above the water. x is captured by copy, as each pass of the loop has its own.
    for (double x : {70.0, 660.0})  // far-off islands on the horizon
        r.push_back({[x](Canvas& c) { c.ellipse(x, 455, 60, 48); }, {}});
    r.push_back({[](Canvas& c) {  // the sea
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, -20, 500);
                     // Eight waves of 95 span exactly 760, from -20 to 740, where the right side
                     // goes down; changing the count or the width means keeping that product. The
                     // controls are 30 above the ends, so a crest rises three quarters of that, to
                     // y 477.5.
                     for (int i = 0; i < 8; ++i) {
                         const double x = -20 + i * 95;
                         cairo_curve_to(cr, x + 30, 470, x + 65, 470, x + 95, 500);
                     }
                     cairo_line_to(cr, 740, 700);
                     cairo_line_to(cr, -20, 700);
                     cairo_close_path(cr);
                 },
                 {}});
    // The mast runs down to y 460 and the hull, which starts at 450, covers its foot.
    r.push_back({[](Canvas& c) { c.roundedRect(350, 70, 30, 390, 8); }, {}});  // mast
    r.push_back({sail, {}});
    // Follows the sail, whose fill would otherwise wipe out the stripe's lines.
    r.push_back({[](Canvas& c) { band(c, 250, 310); }, sail});  // stripe on the sail
    r.push_back({[](Canvas& c) { polygon(c, {{344, 130}, {344, 440}, {160, 440}}); }, {}});  // front sail
    r.push_back({[](Canvas& c) { polygon(c, {{380, 74}, {440, 89}, {380, 104}}); }, {}});    // flag
    r.push_back({[](Canvas& c) {
                     polygon(c, {{130, 450}, {620, 450}, {560, 545}, {200, 545}});
                 },
                 {}});  // hull
    // The clip repeats the hull's four corners, so a change to the hull must be made here too or
    // the stripe will no longer fit it.
    r.push_back({[](Canvas& c) { band(c, 450, 478); },
                 [](Canvas& c) {
                     polygon(c, {{130, 450}, {620, 450}, {560, 545}, {200, 545}});
                 }});
    // At y 492 to 524 the portholes stay between the stripe's lower edge at 478 and the hull's
    // bottom at 545.
    for (double x : {270.0, 360.0, 450.0})
        r.push_back({[x](Canvas& c) { circle(c, x, 508, 16); }, {}});  // portholes
    r.push_back({[](Canvas& c) { circle(c, 600, 610, 20); }, {}});     // a beach ball bobbing
    p.details = [](Canvas& c) {
        inkRays(c, 120, 110, 72, 92, 8);  // sun rays
        // Each wing is a curve of its own. One curve through all five points would round off the
        // dip where the wings meet; two separate ones keep it sharp. The first gull spans x 236 to
        // 284.
        for (Pt g : {Pt{260, 160}, Pt{200, 220}}) {  // gulls
            inkCurve(c, {{g.x - 24, g.y}, {g.x - 12, g.y - 12}, {g.x, g.y}}, 4);
            inkCurve(c, {{g.x, g.y}, {g.x + 12, g.y - 12}, {g.x + 24, g.y}}, 4);
        }
        for (double x : {60.0, 250.0, 500.0})
            inkCurve(c, {{x, 600}, {x + 30, 588}, {x + 60, 600}}, 4);  // waves
        // The ball's diameter: its centre is (600, 610) and its radius 20.
        inkLine(c, {{580, 610}, {620, 610}}, 4);
    };
    return p;
}

ColouringPicture balloonPicture() {
    ColouringPicture p{"balloon", 19, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { scalloped(c, 120, 160, 80, 34, 7, 14); }, {}});  // clouds
    r.push_back({[](Canvas& c) { scalloped(c, 610, 420, 75, 30, 7, 13); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(620, 120, 30, 36); }, {}});  // a small balloon far away
    r.push_back({[](Canvas& c) { c.roundedRect(608, 168, 24, 18, 4); }, {}});
    r.push_back({balloonEnvelope, {}});
    // Odd passes give upright stripes, x 249 to 323 and 397 to 471; even ones give bands at y 150
    // to 195, 170 to 215 and 190 to 235. As clipped regions erase nothing, the lines of
    // overlapping panels all stay visible.
    for (int i = 0; i < 5; ++i) {  // the envelope's panels, alternate stripes and bands
        const double x = 175 + i * 74;
        // x and i are copied because the shape is drawn after the loop has ended. The stripes run
        // from y 0 to 460, beyond the envelope at both ends, so only their upright sides are
        // inked.
        r.push_back({[x, i](Canvas& c) {
                         if (i % 2)
                             polygon(c, {{x, 0}, {x + 74, 0}, {x + 74, 460}, {x, 460}});
                         else
                             band(c, 150 + i * 10, 195 + i * 10);
                     },
                     balloonEnvelope});
    }
    // Comes after the panels so that it hides the envelope's lower edge, which sags to about y
    // 439.
    r.push_back({[](Canvas& c) { c.roundedRect(300, 425, 120, 24, 8); }, {}});    // the skirt
    r.push_back({[](Canvas& c) { c.roundedRect(290, 520, 140, 100, 14); }, {}});  // basket
    r.push_back({[](Canvas& c) { c.roundedRect(280, 510, 160, 26, 10); }, {}});   // its rim
    // The heads follow the rim and dip a few pixels below its top at y 510, so they are drawn in
    // front of it.
    r.push_back({[](Canvas& c) { circle(c, 335, 495, 20); }, {}});                // two passengers' heads
    r.push_back({[](Canvas& c) { circle(c, 390, 492, 20); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(220, 580, 26, 18); }, {}});  // sandbags
    r.push_back({[](Canvas& c) { c.ellipse(500, 580, 26, 18); }, {}});
    p.details = [](Canvas& c) {
        // The ropes hang from the skirt's lower edge at y 449 and end just inside the rim. The
        // middle one, at x 360, passes between the heads, which end at 355 and begin at 370.
        inkLine(c, {{305, 449}, {298, 512}}, 4);  // ropes
        inkLine(c, {{415, 449}, {422, 512}}, 4);
        inkLine(c, {{360, 449}, {360, 512}}, 4);
        inkLine(c, {{290, 560}, {236, 568}}, 3);
        inkLine(c, {{430, 560}, {484, 568}}, 3);
        // The eyes sit 7 pixels either side of each head's centre and 3 above it, so they have to
        // move with the heads.
        inkDot(c, 328, 492, 3);
        inkDot(c, 342, 492, 3);
        inkDot(c, 383, 489, 3);
        inkDot(c, 397, 489, 3);
        cairo_save(c.cr());  // the basket's weave
        c.roundedRect(290, 520, 140, 100, 14);
        // The weave's lines are longer than the basket on purpose of this clip: x 280 to 440
        // against the basket's 290 to 430. The restore must come before the small balloon's
        // strings, which lie far outside the clip.
        cairo_clip(c.cr());
        for (double y : {560.0, 590.0}) inkLine(c, {{280, y}, {440, y}}, 4);
        for (double x : {325.0, 360.0, 395.0}) inkLine(c, {{x, 530}, {x, 630}}, 4);
        cairo_restore(c.cr());
        inkLine(c, {{620, 156}, {612, 168}}, 3);
        inkLine(c, {{620, 156}, {628, 168}}, 3);
    };
    return p;
}

ColouringPicture tractorPicture() {
    ColouringPicture p{"tractor", 20, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 560); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 610, 90, 50); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 100, 80, 70, 28, 6, 12); }, {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{200, 180}, {420, 180}, {440, 390}, {200, 390}});
                 },
                 {}});  // cab
    r.push_back({[](Canvas& c) {
                     polygon(c, {{228, 210}, {400, 210}, {412, 330}, {228, 330}});
                 },
                 {}});                                                            // window
    // Reaches y 190, covering the cab's top edge at 180.
    r.push_back({[](Canvas& c) { c.roundedRect(185, 160, 270, 30, 10); }, {}});   // roof
    r.push_back({[](Canvas& c) { c.roundedRect(400, 320, 250, 120, 20); }, {}});  // bonnet
    r.push_back({[](Canvas& c) { c.roundedRect(530, 230, 26, 100, 8); }, {}});    // exhaust
    // Follows the cab and the bonnet to hide their lower edges at y 390 and 440.
    r.push_back({[](Canvas& c) { c.roundedRect(160, 380, 480, 70, 16); }, {}});   // chassis
    r.push_back({[](Canvas& c) { c.roundedRect(615, 350, 40, 30, 8); }, {}});     // headlight
    // The wheels go over the chassis. Their hubs get radii of 44 and 28.
    wheelWithHub(r, 250, 480, 110);
    wheelWithHub(r, 560, 510, 70);
    r.push_back({[](Canvas& c) { c.ellipse(80, 520, 24, 16); }, {}});  // a little mouse watching
    r.push_back({[](Canvas& c) { circle(c, 95, 502, 9); }, {}});
    p.details = [](Canvas& c) {
        // Twelve marks 30 degrees apart, ending at 110, the tyre's own radius; a change to the
        // wheel's size or centre must be repeated here.
        inkRays(c, 250, 480, 96, 110, 12, 5);  // the big tyre's tread
        inkDot(c, 250, 480, 9);
        inkDot(c, 560, 510, 7);
        for (double y : {350.0, 375.0, 400.0}) inkLine(c, {{600, y}, {640, y}}, 4);  // the grille
        // Starts 5 pixels above the exhaust's top at y 230, on its middle line x 543.
        inkCurve(c, {{543, 225}, {530, 200}, {550, 180}, {538, 160}}, 4);            // smoke
        inkLine(c, {{56, 522}, {40, 515}}, 3);                                       // the mouse's tail
    };
    return p;
}

ColouringPicture planePicture() {
    ColouringPicture p{"plane", 21, true, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { scalloped(c, 150, 560, 110, 44, 8, 18); }, {}});  // clouds
    r.push_back({[](Canvas& c) { scalloped(c, 560, 580, 120, 46, 8, 18, 15); }, {}});
    r.push_back({[](Canvas& c) { scalloped(c, 590, 110, 80, 32, 7, 13); }, {}});
    // The wing's root at y 330 lies inside the body, which starts at 300 and is added later, so
    // the wing appears to come from behind it.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{300, 330}, {400, 330}, {330, 140}, {270, 140}});
                 },
                 {}});  // far wing
    r.push_back({[](Canvas& c) {
                     polygon(c, {{110, 320}, {170, 320}, {110, 190}, {70, 190}});
                 },
                 {}});  // tail fin
    r.push_back({planeBody, {}});
    r.push_back({[](Canvas& c) { band(c, 360, 385); }, planeBody});  // stripe
    // Three sides lie on the body's bounds, so the edge that shows inside it is the one at x 480.
    // Being clipped, the nose does not erase the stripe, whose lines run on through it.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{480, 300}, {610, 300}, {610, 410}, {480, 410}});
                 },
                 planeBody});  // nose
    for (double x : {200.0, 260.0, 320.0, 380.0, 440.0})
        r.push_back({[x](Canvas& c) { circle(c, x, 335, 14); }, {}});  // windows
    // Needs no clip: its four corners all lie inside the body, even near the rounded end.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{525, 312}, {575, 312}, {598, 345}, {525, 345}});
                 },
                 {}});  // cockpit
    // Listed after the body, unlike the far wing, so it erases the body's lower edge where it
    // crosses and stands in front.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{300, 380}, {420, 380}, {340, 560}, {270, 560}});
                 },
                 {}});  // near wing
    r.push_back({[](Canvas& c) {
                     polygon(c, {{90, 370}, {180, 370}, {120, 430}, {70, 430}});
                 },
                 {}});                                                  // tail plane
    // Spans x 606 to 630, overlapping the body's tip at 610, and so comes after it; the hub then
    // goes over the blade.
    r.push_back({[](Canvas& c) { c.ellipse(618, 355, 12, 40); }, {}});  // propeller
    r.push_back({[](Canvas& c) { circle(c, 612, 355, 10); }, {}});
    p.details = [](Canvas& c) {
        inkLine(c, {{30, 330}, {70, 330}}, 4);  // speed lines
        inkLine(c, {{20, 360}, {70, 360}}, 4);
        inkLine(c, {{40, 390}, {70, 390}}, 4);
        inkLine(c, {{630, 300}, {650, 280}}, 4);
        inkLine(c, {{630, 410}, {650, 430}}, 4);
    };
    return p;
}

}  // namespace content
