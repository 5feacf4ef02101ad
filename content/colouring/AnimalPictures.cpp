// Colouring pictures of animals: a striped fish among seaweed, a butterfly, a cat's face.
// Coordinates are pixels on the 720 x 680 picture, y down; regions are listed bottom first.
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"

namespace content {
namespace {

// A swaying blade of seaweed growing from the sea floor at x, pointed at its tip.
void seaweed(Canvas& c, double x, double height) {
    // Sits 20 px above the picture's lower edge and inside the sand, so the foot of each blade
    // rests on the sand region beneath it.
    const double bottom = 660;
    std::vector<Pt> edge;
    // Up the left side, alternating 6 px left and 22 px right of x - 20. For x = 170 and height
    // 150 the points are (144, 660), (172, 622.5), (144, 585), (172, 547.5). Dividing by 4.0
    // rather than 4 also makes the coordinates doubles, which Pt's braces need.
    for (int i = 0; i < 4; ++i) edge.push_back({x - 20 + (i % 2 ? 22 : -6), bottom - height * i / 4.0});
    edge.push_back({x + 8, bottom - height});
    // Back down in reverse order, so the points run round the outline without crossing it. The
    // offsets match the left side, which keeps the blade 40 px wide at these heights: it sways
    // instead of bulging.
    for (int i = 3; i >= 0; --i) edge.push_back({x + 20 + (i % 2 ? 22 : -6), bottom - height * i / 4.0});
    smoothClosed(c, edge);
}

// Serves both as the body region and as the clip of the stripes, so the two edges coincide
// wherever the body is moved.
void fishBody(Canvas& c) { c.ellipse(380, 330, 210, 140); }

// Reflects about the vertical centre line, x = 360, so 350 becomes 370. The points are taken by
// value, which leaves the shared wing constants unchanged. 720 must stay equal to kPictureWidth.
std::vector<Pt> mirrored(std::vector<Pt> points) {
    for (Pt& p : points) p.x = 720 - p.x;
    return points;
}

// Left wing; the right one comes from mirrored(). Its two inner points, at x 350 and 345, lie
// under the body, which spans 334 to 386 at its widest, so the wing roots are hidden.
const std::vector<Pt> kUpperWing = {{350, 330}, {305, 200}, {205, 125}, {115, 150},
                                    {88, 250},  {145, 350}, {255, 390}, {345, 372}};
// Its top edge overlaps the upper wing, so it has to come earlier in the region list.
const std::vector<Pt> kLowerWing = {{352, 380}, {260, 370}, {172, 420}, {178, 505}, {258, 540}, {338, 470}};

// Used twice: as a region, and in the details as the clip that trims the rings.
void butterflyBody(Canvas& c) { c.ellipse(360, 375, 26, 150); }

}  // namespace

// Eighth in the catalogue but fifth in the picture list: the number 8 goes into the file names and
// the "fr8" flag, the order 5 into the catalogue entry.
ColouringPicture fishPicture() {
    ColouringPicture p{"fish", 5, true, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) {  // sand
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     // The sand runs 20 px past the left, right and bottom edges, so its ink shows
                     // along the top curve and not as a frame round the picture.
                     cairo_move_to(cr, -20, 625);
                     cairo_curve_to(cr, 180, 595, 420, 650, 740, 610);
                     cairo_line_to(cr, 740, 700);
                     cairo_line_to(cr, -20, 700);
                     cairo_close_path(cr);
                 },
                 {}});
    r.push_back({[](Canvas& c) { seaweed(c, 170, 150); }, {}});
    r.push_back({[](Canvas& c) { seaweed(c, 640, 210); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 625, 215, 22); }, {}});  // bubbles
    r.push_back({[](Canvas& c) { circle(c, 655, 145, 16); }, {}});
    r.push_back({[](Canvas& c) { circle(c, 628, 90, 12); }, {}});
    // The tip at (235, 330) lies well inside the body, whose left edge is at x = 170; the body
    // comes later and hides the join. The back edge is notched, curving in from x = 75 to about
    // 107 halfway down.
    r.push_back({[](Canvas& c) {  // tail
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 235, 330);
                     cairo_line_to(cr, 75, 195);
                     cairo_curve_to(cr, 118, 290, 118, 370, 75, 465);
                     cairo_close_path(cr);
                 },
                 {}});
    // Both fins close with a straight line that runs beneath the body, so they must stay ahead of
    // it in the list.
    r.push_back({[](Canvas& c) {  // fin on the back
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 255, 225);
                     cairo_curve_to(cr, 290, 120, 420, 95, 490, 210);
                     cairo_close_path(cr);
                 },
                 {}});
    r.push_back({[](Canvas& c) {  // fin underneath
                     cairo_t* cr = c.cr();
                     cairo_new_sub_path(cr);
                     cairo_move_to(cr, 320, 455);
                     cairo_curve_to(cr, 340, 530, 420, 540, 450, 455);
                     cairo_close_path(cr);
                 },
                 {}});
    r.push_back({fishBody, {}});
    for (double x : {290.0, 395.0}) {  // stripes across the body
        // Each stripe starts and ends beyond the body (y 150 to 515 against 190 to 470), leaving
        // the clip to shape its ends. The right edge is the left one shifted by 48 px, which keeps
        // the width even. x is captured by value because the path is built after the loop has
        // ended.
        r.push_back({[x](Canvas& c) {
                         cairo_t* cr = c.cr();
                         cairo_new_sub_path(cr);
                         cairo_move_to(cr, x, 150);
                         cairo_curve_to(cr, x - 30, 270, x - 30, 390, x, 515);
                         cairo_line_to(cr, x + 48, 515);
                         cairo_curve_to(cr, x + 18, 390, x + 18, 270, x + 48, 150);
                         cairo_close_path(cr);
                     },
                     fishBody});
    }
    r.push_back({[](Canvas& c) { leaf(c, {365, 355}, {285, 415}, 36); }, {}});  // side fin
    r.push_back({[](Canvas& c) { circle(c, 510, 290, 34); }, {}});              // eye
    p.details = [](Canvas& c) {
        pupil(c, 518, 292, 16, 18);
        inkCurve(c, {{545, 375}, {570, 385}, {585, 362}}, 5);  // smile
        inkCurve(c, {{462, 250}, {448, 330}, {462, 410}}, 5);  // gill
    };
    return p;
}

// Wings go in first, lower before upper, then spots, then the body and head that cover the roots.
ColouringPicture butterflyPicture() {
    ColouringPicture p{"butterfly", 6, false, {}, {}};
    auto& r = p.regions;
    r.push_back({[](Canvas& c) { smoothClosed(c, kLowerWing); }, {}});
    r.push_back({[](Canvas& c) { smoothClosed(c, mirrored(kLowerWing)); }, {}});
    r.push_back({[](Canvas& c) { smoothClosed(c, kUpperWing); }, {}});
    r.push_back({[](Canvas& c) { smoothClosed(c, mirrored(kUpperWing)); }, {}});
    // With sign 1 the spots fall on the left wing, at x 200, 280 and 250; with -1 on the right, at
    // 520, 440 and 470.
    for (double sign : {1.0, -1.0}) {  // spots, the same on both sides
        const double mid = 360;
        r.push_back({[=](Canvas& c) { circle(c, mid - sign * 160, 235, 40); }, {}});
        r.push_back({[=](Canvas& c) { circle(c, mid - sign * 80, 320, 24); }, {}});
        r.push_back({[=](Canvas& c) { circle(c, mid - sign * 110, 460, 30); }, {}});
    }
    r.push_back({butterflyBody, {}});
    r.push_back({[](Canvas& c) { circle(c, 360, 195, 42); }, {}});  // head
    p.details = [](Canvas& c) {
        inkCurve(c, {{345, 158}, {322, 110}, {290, 80}});  // antennae
        inkCurve(c, {{375, 158}, {398, 110}, {430, 80}});
        inkDot(c, 288, 78, 11);
        inkDot(c, 432, 78, 11);
        inkDot(c, 345, 190, 6);
        inkDot(c, 375, 190, 6);
        inkCurve(c, {{342, 208}, {360, 222}, {378, 208}}, 4);
        // The rings are wider than the body, so they are clipped to it. Without the save and
        // restore the clip would stay on the canvas and cut off whatever is drawn next.
        cairo_save(c.cr());  // rings on the body
        butterflyBody(c);
        cairo_clip(c.cr());
        for (double y : {300.0, 350.0, 400.0, 450.0})
            inkCurve(c, {{330, y - 6}, {360, y + 4}, {390, y - 6}}, 4);
        cairo_restore(c.cr());
    };
    return p;
}

ColouringPicture catPicture() {
    ColouringPicture p{"cat", 3, false, {}, {}};
    auto& r = p.regions;
    // The head, pushed later, covers the lower parts of the ears and their insides. Right-hand
    // shapes are the left ones with x replaced by 720 - x, so change them in pairs.
    r.push_back({[](Canvas& c) { polygon(c, {{180, 250}, {200, 80}, {320, 170}}); }, {}});  // ears
    r.push_back({[](Canvas& c) { polygon(c, {{540, 250}, {520, 80}, {400, 170}}); }, {}});
    r.push_back({[](Canvas& c) {
                     polygon(c, {{210, 222}, {222, 125}, {292, 180}});
                 },
                 {}});  // inside the ears
    r.push_back({[](Canvas& c) { polygon(c, {{510, 222}, {498, 125}, {428, 180}}); }, {}});
    // The corner radius is half the height, giving round ends. The head reaches y = 525 and
    // overlaps the collar's upper part.
    r.push_back({[](Canvas& c) { c.roundedRect(215, 495, 290, 56, 28); }, {}});  // collar
    r.push_back({[](Canvas& c) { circle(c, 360, 585, 32); }, {}});               // bell
    r.push_back({[](Canvas& c) { c.ellipse(360, 340, 200, 185); }, {}});         // head
    r.push_back({[](Canvas& c) { c.ellipse(360, 425, 95, 62); }, {}});           // muzzle
    r.push_back({[](Canvas& c) { c.ellipse(235, 462, 26, 18); }, {}});           // cheeks
    r.push_back({[](Canvas& c) { c.ellipse(485, 462, 26, 18); }, {}});
    r.push_back({[](Canvas& c) { c.ellipse(285, 305, 38, 46); }, {}});  // eyes
    r.push_back({[](Canvas& c) { c.ellipse(435, 305, 38, 46); }, {}});
    r.push_back({[](Canvas& c) { polygon(c, {{332, 375}, {388, 375}, {360, 405}}); }, {}});  // nose
    p.details = [](Canvas& c) {
        pupil(c, 290, 310, 14, 26);
        pupil(c, 440, 310, 14, 26);
        inkLine(c, {{360, 405}, {360, 428}}, 5);  // mouth
        inkCurve(c, {{322, 430}, {340, 445}, {360, 428}}, 5);
        inkCurve(c, {{360, 428}, {380, 445}, {398, 430}}, 5);
        // The whiskers fan out: 14 px apart at the muzzle (y 411, 425, 439) and 28 px apart at the
        // tips (367, 395, 423). The .0 matters, since an int expression would not convert inside
        // Pt's braces.
        for (int i = -1; i <= 1; ++i) {  // whiskers
            inkLine(c, {{290, 425 + i * 14.0}, {150, 395 + i * 28.0}}, 4);
            inkLine(c, {{430, 425 + i * 14.0}, {570, 395 + i * 28.0}}, 4);
        }
        for (double x : {330.0, 360.0, 390.0}) inkLine(c, {{x, 165}, {x, 200}}, 5);  // forehead stripes
        inkLine(c, {{335, 595}, {385, 595}}, 4);                                     // the bell's slot
        inkDot(c, 360, 605, 5);
    };
    return p;
}

}  // namespace content
