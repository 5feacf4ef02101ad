// Colouring pictures of creatures: an owl on a branch by moonlight, a turtle in the meadow, a snail
// among mushrooms, an elephant with a balloon, a penguin on the ice, a ladybird on a leaf and a
// lion's face. Coordinates are pixels on the 720 x 680 picture, y down; regions are listed bottom
// first. The little stars, spots and dots are small on purpose: a child zooms in to reach them.
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

void owlBody(Canvas& c) { c.ellipse(360, 370, 150, 190); }
// An arch from (165, 430) to (555, 430) that peaks at y = 250, not at the control points' 190. It
// is the shell region and also the clip of the four plates.
void turtleShell(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 165, 430);
    cairo_curve_to(cr, 175, 190, 545, 190, 555, 430);
    cairo_close_path(cr);
}
void snailShell(Canvas& c) { circle(c, 330, 360, 150); }
// Both the body region and the clip for the right wing case, so the half follows the body's
// outline exactly.
void ladybirdBody(Canvas& c) { c.ellipse(360, 380, 170, 190); }

}  // namespace

// Built from the back forwards: sky, branch, ear tufts, body, then the parts lying on the body.
// Moving the body later in the list would bury the belly, wings and face.
ColouringPicture owlPicture() {
    ColouringPicture p{"owl", 10, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { circle(c, 600, 110, 58); }, {}});  // moon
    r.push_back({[](Canvas& c) { star(c, 120, 100, 30, 13, 5); }, {}});
    r.push_back({[](Canvas& c) { star(c, 215, 55, 22, 10, 5); }, {}});
    r.push_back({[](Canvas& c) { star(c, 520, 40, 22, 10, 5); }, {}});
    // Extends 20 px past both sides of the canvas, so its end edges are out of sight. It rises to
    // the right, which the feet have to follow.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{-20, 560}, {740, 515}, {740, 560}, {-20, 610}});
                 },
                 {}});  // branch
    r.push_back({[](Canvas& c) { leaf(c, {560, 540}, {660, 460}, 44); }, {}});
    r.push_back({[](Canvas& c) { leaf(c, {140, 595}, {50, 655}, 40); }, {}});
    r.push_back({[](Canvas& c) { polygon(c, {{245, 230}, {240, 120}, {320, 190}}); }, {}});  // ear tufts
    r.push_back({[](Canvas& c) { polygon(c, {{475, 230}, {480, 120}, {400, 190}}); }, {}});
    r.push_back({owlBody, {}});
    r.push_back({[](Canvas& c) { c.ellipse(360, 450, 95, 105); }, {}});  // belly
    // Pt is spelled out because a range-for cannot deduce a type from bare nested braces. s is
    // copied into each lambda, as the loop variable is gone by the time the shape is drawn.
    for (Pt s : {Pt{325, 420}, Pt{395, 420}, Pt{360, 470}, Pt{325, 515}, Pt{395, 515}})
        r.push_back({[s](Canvas& c) { scalloped(c, s.x, s.y, 14, 12, 3, 6, 90); }, {}});  // belly feathers
    r.push_back({[](Canvas& c) { leaf(c, {225, 320}, {255, 530}, 70); }, {}});            // wings
    r.push_back({[](Canvas& c) { leaf(c, {495, 320}, {465, 530}, 70); }, {}});
    // Discs of radius 62 centred 62 px either side of x = 360 just touch in the middle. The eyes
    // share their centres, so each disc stays colourable as a ring 28 px wide.
    r.push_back({[](Canvas& c) { circle(c, 298, 275, 62); }, {}});  // eye discs
    r.push_back({[](Canvas& c) { circle(c, 422, 275, 62); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 298, 275, 34); }, {}});  // eyes
    r.push_back({[](Canvas& c) { circle(c, 422, 275, 34); }, {}});
    r.push_back({[](Canvas& c) { polygon(c, {{338, 318}, {382, 318}, {360, 362}}); }, {}});  // beak
    // The right foot is 5 px higher than the left to match the slope of the branch; the claws in
    // the details use the same 5 px difference.
    r.push_back({[](Canvas& c) { c.ellipse(318, 562, 32, 15); }, {}});                       // feet
    r.push_back({[](Canvas& c) { c.ellipse(402, 557, 32, 15); }, {}});
    // The pupils sit 6 px nearer the middle than the eye centres (304 against 298, 416 against
    // 422), so the owl looks straight ahead with both eyes.
    p.details = [](Canvas& c) {
        pupil(c, 304, 280, 15, 17);
        pupil(c, 416, 280, 15, 17);
        for (double x : {300.0, 318.0, 336.0}) inkLine(c, {{x, 565}, {x - 4, 578}}, 4);  // claws
        for (double x : {384.0, 402.0, 420.0}) inkLine(c, {{x, 560}, {x + 4, 573}}, 4);
        inkCurve(c, {{570, 80}, {585, 100}, {578, 125}}, 4);  // craters on the moon
        inkDot(c, 620, 140, 7);
    };
    return p;
}

// Free from the start and eleventh in the catalogue, so the generator sets the flag "fr11" for it.
ColouringPicture turtlePicture() {
    ColouringPicture p{"turtle", 11, true, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 520); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 110, 100, 55); }, {}});                   // sun
    r.push_back({[](Canvas& c) { scalloped(c, 520, 95, 100, 40, 8, 16, 5); }, {}});  // cloud
    // Petals first, then the centres at the same coordinates on top. The stems in the details also
    // stand at x = 80 and 640, so a flower is moved in three places.
    r.push_back({[](Canvas& c) { scalloped(c, 80, 600, 18, 18, 5, 9); }, {}});       // flowers
    r.push_back({[](Canvas& c) { scalloped(c, 640, 610, 18, 18, 5, 9); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 80, 600, 9); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 640, 610, 9); }, {}});
    r.push_back({[](Canvas& c) { polygon(c, {{175, 420}, {105, 450}, {180, 448}}); }, {}});  // tail
    r.push_back({[](Canvas& c) { c.ellipse(235, 470, 36, 44); }, {}});                       // legs
    r.push_back({[](Canvas& c) { c.ellipse(485, 470, 36, 44); }, {}});
    // Both ends of the neck are covered, one by the head and the other by the shell, so neither
    // join shows.
    r.push_back({[](Canvas& c) { c.ellipse(560, 405, 60, 32); }, {}});  // neck
    r.push_back({[](Canvas& c) { circle(c, 610, 370, 54); }, {}});      // head
    r.push_back({turtleShell, {}});
    // The plates reach past the shell and are trimmed by the clip. Their side edges leave a gap
    // beside the hexagon (its corner is at x = 290, the left plate's at 260), and that strip takes
    // the colour of the shell region below.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{320, 265}, {400, 265}, {430, 330}, {400, 395}, {320, 395}, {290, 330}});
                 },
                 turtleShell});  // the shell's plates
    r.push_back({[](Canvas& c) {
                     polygon(c, {{150, 250}, {290, 250}, {260, 330}, {290, 420}, {150, 420}});
                 },
                 turtleShell});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{570, 250}, {430, 250}, {460, 330}, {430, 420}, {570, 420}});
                 },
                 turtleShell});
    // Shares its lower edge with the top of the hexagon at y = 265. The shell peaks at 250, so
    // what remains of this plate is a sliver at most 15 px high.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{290, 200}, {430, 200}, {400, 265}, {320, 265}});
                 },
                 turtleShell});
    // Comes after the shell, plates, tail and legs because it covers the shell's flat base at y =
    // 430, the plates' lower corners and the tops of the legs.
    r.push_back({[](Canvas& c) { c.roundedRect(145, 410, 430, 42, 21); }, {}});  // rim
    p.details = [](Canvas& c) {
        pupil(c, 630, 355, 10, 13);
        inkCurve(c, {{600, 392}, {625, 405}, {648, 390}}, 5);  // smile
        // Marks along the rim, 80 px apart and kept 5 px inside its top and bottom edges, which
        // are at y 410 and 452.
        for (double x : {210.0, 290.0, 370.0, 450.0, 530.0}) inkLine(c, {{x, 415}, {x, 447}}, 4);
        for (double x : {100.0, 660.0}) inkLine(c, {{x - 20, 620}, {x - 20, 660}}, 4);
        inkRays(c, 110, 100, 68, 88, 8);  // sun rays
    };
    return p;
}

// The mushroom and the body come before the shell, which then rests on the snail's back and hides
// the part of the body behind it.
ColouringPicture snailPicture() {
    ColouringPicture p{"snail", 12, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 560); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(105, 420, 34, 150, 10); }, {}});  // mushroom stalk
    // The cap's flat base at y = 430 overlaps the top 10 px of the stalk, so it must follow the
    // stalk. The curve peaks at y = 355, which leaves the spot at (122, 370) just below the edge.
    r.push_back({[](Canvas& c) {
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 40, 430);
                     cairo_curve_to(cr, 40, 330, 205, 330, 205, 430);
                     cairo_close_path(cr);
                 },
                 {}});  // mushroom cap
    for (Pt s : {Pt{85, 395}, Pt{122, 370}, Pt{165, 400}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 12); }, {}});  // its spots
    r.push_back({[](Canvas& c) {                                         // body, from the tail to the head
                     // The points go along the back from the tail, up the neck, over the head and
                     // back along the foot. Keep them in that order round the outline, or the
                     // closed curve will cross itself.
                     smoothClosed(c, {{90, 560},
                                      {250, 540},
                                      {430, 535},
                                      {500, 470},
                                      {540, 330},
                                      {600, 320},
                                      {610, 380},
                                      {570, 540},
                                      {520, 580},
                                      {300, 585},
                                      {110, 585}});
                 },
                 {}});
    r.push_back({snailShell, {}});
    // Centres move by (12, -6) while the radius falls by 28: (330, 360) with 115, then 87, 59, and
    // finally (366, 342) with 31. The shift of about 13 px is less than the 28, so each ring stays
    // inside the one before. A sixth ring would have a negative radius.
    for (int i = 0; i < 4; ++i)  // the spiral, as rings that shrink towards the middle
        r.push_back({[i](Canvas& c) { circle(c, 330 + i * 12, 360 - i * 6, 115 - i * 28); }, {}});
    // Colourable tips for the stalks, which are just ink lines. Those lines stop at the edge of
    // the circles, (555, 278) for the first, because details are drawn over the regions and would
    // otherwise cross the colour.
    r.push_back({[](Canvas& c) { circle(c, 553, 262, 16); }, {}});  // eye stalk tips
    r.push_back({[](Canvas& c) { circle(c, 612, 270, 16); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 150, 200, 14); }, {}});  // a drop of dew
    p.details = [](Canvas& c) {
        inkLine(c, {{562, 330}, {555, 278}}, 5);
        inkLine(c, {{590, 325}, {608, 285}}, 5);
        inkDot(c, 556, 265, 5);
        inkDot(c, 615, 273, 5);
        inkCurve(c, {{560, 400}, {578, 414}, {596, 402}}, 5);  // smile
        inkCurve(c, {{620, 300}, {660, 285}, {700, 300}}, 4);  // the wind
    };
    return p;
}

// The two far legs go behind the body and the two near ones in front of it; their place in the
// list is what gives the depth.
ColouringPicture elephantPicture() {
    ColouringPicture p{"elephant", 13, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { meadow(c, 590); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(140, 90, 52, 64); }, {}});  // balloon
    // The knot overlaps the bottom of the balloon by 6 px. Its point at (140, 180) is where the
    // string in the details begins, so the two move together.
    r.push_back({[](Canvas& c) { polygon(c, {{118, 148}, {162, 148}, {140, 180}}); }, {}});
    r.push_back({[](Canvas& c) { c.roundedRect(210, 430, 70, 160, 20); }, {}});  // legs
    r.push_back({[](Canvas& c) { c.roundedRect(440, 430, 70, 160, 20); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(370, 400, 210, 140); }, {}});         // body
    r.push_back({[](Canvas& c) { c.roundedRect(290, 450, 70, 150, 20); }, {}});  // front legs
    r.push_back({[](Canvas& c) { c.roundedRect(520, 450, 70, 150, 20); }, {}});
    // Toenails for the near legs: 54 px wide at x + 8, which leaves 8 px on either side of a 70 px
    // leg. These x values must match the near legs' left edges.
    for (double x : {290.0, 520.0})
        r.push_back({[x](Canvas& c) { c.roundedRect(x + 8, 575, 54, 22, 10); }, {}});  // toenails
    // The first two points lie inside the head circle, so the head, pushed next, hides the root of
    // the trunk.
    r.push_back({[](Canvas& c) {                                                       // trunk, curling up
                     smoothClosed(c, {{500, 330},
                                      {560, 330},
                                      {600, 420},
                                      {630, 470},
                                      {660, 440},
                                      {680, 455},
                                      {650, 510},
                                      {590, 490},
                                      {540, 400}});
                 },
                 {}});
    r.push_back({[](Canvas& c) { circle(c, 500, 280, 105); }, {}});             // head
    // Follows the head and the body because it lies across both; its inside comes straight after
    // and leaves a colourable border.
    r.push_back({[](Canvas& c) { c.ellipse(420, 300, 70, 95); }, {}});          // ear
    r.push_back({[](Canvas& c) { c.ellipse(425, 305, 44, 66); }, {}});          // inside the ear
    r.push_back({[](Canvas& c) { leaf(c, {560, 345}, {610, 380}, 16); }, {}});  // tusk
    // Comes after the body, so the root of the tail lies on top of the body's edge.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{162, 380}, {120, 450}, {140, 455}, {172, 395}});
                 },
                 {}});                                              // tail
    r.push_back({[](Canvas& c) { circle(c, 560, 250, 18); }, {}});  // eye
    p.details = [](Canvas& c) {
        pupil(c, 563, 253, 8, 10);
        // Starts at the knot's point and ends over the elephant's flank. As a detail it is drawn
        // above the body, and it takes no colour.
        inkCurve(c, {{140, 180}, {170, 260}, {150, 340}, {175, 420}}, 3);  // the balloon's string
        inkCurve(c, {{130, 60}, {122, 80}, {126, 100}}, 4);                // its shine
        for (double y : {420.0, 445.0}) inkCurve(c, {{590, y}, {605, y + 6}, {618, y}}, 3);  // trunk folds
        inkLine(c, {{110, 455}, {150, 470}}, 5);
    };
    return p;
}

// Background, feet, body, then clothes and face. The hat and scarf are late because they lie over
// the body.
ColouringPicture penguinPicture() {
    ColouringPicture p{"penguin", 14, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { band(c, 560, 700); }, {}});  // the ice
    // Both ice peaks stand on y = 560, where the ice begins, and run out past the side of the
    // canvas. Changing the ice level means changing these base points too.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{-20, 560}, {60, 380}, {150, 470}, {230, 400}, {300, 560}});
                 },
                 {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{430, 560}, {520, 420}, {600, 470}, {680, 330}, {740, 560}});
                 },
                 {}});
    for (Pt s : {Pt{90, 80}, Pt{200, 140}, Pt{600, 70}, Pt{660, 200}, Pt{120, 270}})
        r.push_back({[s](Canvas& c) { star(c, s.x, s.y, 19, 9, 6); }, {}});  // snowflakes
    // The body ends at y = 590 and covers the upper part of the feet, which reach down to 603.
    r.push_back({[](Canvas& c) { c.ellipse(300, 585, 45, 18); }, {}});       // feet
    r.push_back({[](Canvas& c) { c.ellipse(420, 585, 45, 18); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(360, 390, 150, 200); }, {}});        // body
    r.push_back({[](Canvas& c) { c.ellipse(360, 430, 100, 150); }, {}});        // front
    r.push_back({[](Canvas& c) { leaf(c, {235, 320}, {190, 500}, 50); }, {}});  // flippers
    r.push_back({[](Canvas& c) { leaf(c, {485, 320}, {530, 500}, 50); }, {}});
    // The hanging end starts at y = 280, within the band's 255 to 299, so no gap opens between
    // them. Being later, it lies over the band.
    r.push_back({[](Canvas& c) { c.roundedRect(235, 255, 250, 44, 22); }, {}});  // scarf
    r.push_back({[](Canvas& c) { c.roundedRect(400, 280, 44, 110, 18); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 320, 215, 22); }, {}});  // eyes
    r.push_back({[](Canvas& c) { circle(c, 400, 215, 22); }, {}});
    // The tip reaches y = 272, past the scarf's top edge at 255, so the beak has to follow the
    // scarf to stay whole.
    r.push_back({[](Canvas& c) { polygon(c, {{335, 240}, {385, 240}, {360, 272}}); }, {}});  // beak
    r.push_back({[](Canvas& c) {  // woolly hat and its bobble
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 255, 175);
                     cairo_curve_to(cr, 265, 70, 455, 70, 465, 175);
                     cairo_close_path(cr);
                 },
                 {}});
    // The brim spans y 160 to 196 and hides the crown's flat base at 175. The bobble's lowest
    // point, 98, just overlaps the crown's peak at about 96.
    r.push_back({[](Canvas& c) { c.roundedRect(245, 160, 230, 36, 16); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 360, 72, 26); }, {}});
    p.details = [](Canvas& c) {
        pupil(c, 324, 218, 10, 12);
        pupil(c, 396, 218, 10, 12);
        // The fringe crosses the scarf's lower edge at y = 390 and stays within its width, x 400
        // to 444.
        for (double x : {410.0, 422.0, 434.0}) inkLine(c, {{x, 378}, {x, 392}}, 4);  // the scarf's fringe
        inkLine(c, {{200, 640}, {280, 640}}, 4);                                     // cracks in the ice
        inkLine(c, {{480, 620}, {560, 660}}, 4);
    };
    return p;
}

// The head goes before the body, which covers its lower part from y = 190 down; spots follow the
// wing case so that they lie on top of both halves.
ColouringPicture ladybirdPicture() {
    ColouringPicture p{"ladybird", 15, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { leaf(c, {40, 640}, {690, 60}, 420); }, {}});  // the big leaf
    r.push_back({[](Canvas& c) { circle(c, 600, 600, 30); }, {}});             // dew drops
    r.push_back({[](Canvas& c) { circle(c, 110, 120, 22); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 360, 170, 80); }, {}});  // head
    r.push_back({ladybirdBody, {}});
    // Adds the right wing case as its own region; the left one is what remains visible of the body
    // region. The polygon extends past the body's right and lower edges (530 and 570), where the
    // clip cuts it.
    r.push_back({[](Canvas& c) {
                     polygon(c, {{360, 190}, {560, 300}, {560, 600}, {360, 600}});
                 },
                 ladybirdBody});
    // Three mirrored pairs, whose x values add up to 720, and one spot on the centre line. That
    // one is a single region although the inked seam runs across it.
    const Pt spots[] = {{270, 300}, {450, 300}, {240, 420}, {480, 420}, {290, 510}, {430, 510}, {360, 380}};
    for (Pt s : spots) r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 30); }, {}});
    for (Pt s : {Pt{300, 140}, Pt{420, 140}}) r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 20); }, {}});
    for (Pt s : {Pt{320, 560}, Pt{400, 560}, Pt{395, 465}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 12); }, {}});  // tiny spots
    p.details = [](Canvas& c) {
        // Stops 5 px short of the body's top and bottom, at y 190 and 570, so the stroke does not
        // poke out.
        inkLine(c, {{360, 195}, {360, 565}}, 6);  // where the wing cases meet
        pupil(c, 304, 143, 8, 9);
        pupil(c, 416, 143, 8, 9);
        inkCurve(c, {{330, 190}, {360, 210}, {390, 190}}, 5);
        inkCurve(c, {{320, 100}, {300, 60}, {270, 45}});  // feelers
        inkCurve(c, {{400, 100}, {420, 60}, {450, 45}});
        inkDot(c, 268, 44, 9);
        inkDot(c, 452, 44, 9);
        for (double y : {300.0, 400.0, 500.0}) {  // legs
            inkLine(c, {{192, y}, {160, y + 20}});
            inkLine(c, {{528, y}, {560, y + 20}});
        }
        // Drawn as two pieces because details lie above the regions: one continuous vein would run
        // across the ladybird's back.
        inkLine(c, {{110, 570}, {200, 490}}, 4);  // the leaf's vein, either side of the ladybird
        inkLine(c, {{530, 220}, {620, 130}}, 4);
    };
    return p;
}

// The mane is the base of the stack and the face covers its centre, so what can be coloured is the
// fringe around the face and ears.
ColouringPicture lionPicture() {
    ColouringPicture p{"lion", 16, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { scalloped(c, 360, 340, 270, 270, 16, 40); }, {}});  // mane
    // Outer and inner ears share a centre, with radii 48 and 24. The face comes later and overlaps
    // the outer ears a little but does not reach the inner ones.
    r.push_back({[](Canvas& c) { circle(c, 215, 175, 48); }, {}});                   // ears
    r.push_back({[](Canvas& c) { circle(c, 505, 175, 48); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 215, 175, 24); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 505, 175, 24); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(360, 350, 190, 180); }, {}});  // face
    r.push_back({[](Canvas& c) { c.ellipse(300, 310, 36, 40); }, {}});    // eyes
    r.push_back({[](Canvas& c) { c.ellipse(420, 310, 36, 40); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(360, 440, 110, 70); }, {}});  // muzzle
    r.push_back({[](Canvas& c) { heart(c, 360, 385, 60); }, {}});        // nose
    for (Pt s : {Pt{310, 445}, Pt{335, 470}, Pt{385, 470}, Pt{410, 445}})
        r.push_back({[s](Canvas& c) { circle(c, s.x, s.y, 11); }, {}});  // whisker spots
    // The tongue hangs over the lower edges of the muzzle (y = 510) and the face (530), so it
    // needs to come after both.
    r.push_back({[](Canvas& c) { c.ellipse(360, 520, 40, 22); }, {}});   // tongue
    p.details = [](Canvas& c) {
        pupil(c, 305, 315, 15, 20);
        pupil(c, 425, 315, 15, 20);
        // The line down from the nose and the two halves of the mouth share the point (360, 490);
        // move it in all three calls or the mouth comes apart.
        inkLine(c, {{360, 430}, {360, 490}}, 5);
        inkCurve(c, {{300, 490}, {330, 510}, {360, 490}}, 5);
        inkCurve(c, {{360, 490}, {390, 510}, {420, 490}}, 5);
        inkCurve(c, {{250, 250}, {290, 235}, {330, 250}}, 5);  // brows
        inkCurve(c, {{390, 250}, {430, 235}, {470, 250}}, 5);
    };
    return p;
}

}  // namespace content
