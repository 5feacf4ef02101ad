// The pets group: a cat and a dog, both seen from the side with their faces turned to the child.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Builds the descriptions of two four-legged characters: painters draw the parts in character
// coordinates, and makeCat and makeDog tie them to bones, stacking order and drawing steps. The
// painters are stored in the pieces and run later, more than once: cutPiece calls them for the
// colours, for the line art and to mask the lines of pieces behind. They therefore have to produce
// the same shapes on every run. Names are the only link between pieces, bones, steps and eyes, so
// a rename has to reach all of them.
const Rgb kOrange = Rgb::hex(0xF6A04D);
const Rgb kStripe = Rgb::hex(0xD9772B);
const Rgb kPink = Rgb::hex(0xF59BB0);
const Rgb kBrown = Rgb::hex(0xC98B5A);
const Rgb kDarkBrown = Rgb::hex(0x8A5632);
const Rgb kRed = Rgb::hex(0xE8483B);
const Rgb kGold = Rgb::hex(0xF7C948);

// A straight leg with a white paw, from the ground up to `top`.
void leg(Art& a, double x, double top, double width, Rgb colour) {
    // For top 215 the box is centred at 112.5 and 205 high, so it spans 10 to 215; the paw painted
    // next covers its lower end.
    a.box(x, top / 2 + 5, width, top - 10, width / 2).fill(colour);
    a.ellipse(x + 8, 22, width * 0.6, 18).fill(kWhite);
}

void catBody(Art& a) {
    a.ellipse(-10, 225, 178, 98).fill(kOrange);
    // The stripes start at y 330 while the body's top is 225 + 98 = 323, so without this clip they
    // would stick out above the back.
    a.ellipse(-10, 225, 178, 98).clipToPath();
    a.ellipse(15, 158, 105, 42).fill(kWhite);
    for (double x : {-125.0, -75.0, -25.0}) a.polygon({{x, 330}, {x + 26, 330}, {x + 10, 268}}).fill(kStripe);
    a.restore();
    // The outline comes after restore, on the same ellipse, so neither the clip nor the belly and
    // stripes cut into it. A change to the ellipse has to be made in all three calls.
    a.ellipse(-10, 225, 178, 98).outline();
}

void catHead(Art& a) {
    // The ears go first, because the face circle then covers their lower corners and they seem to
    // grow out from behind it.
    a.polygon({{68, 455}, {82, 568}, {145, 500}}).fill(kOrange);
    a.polygon({{160, 500}, {222, 568}, {236, 455}}).fill(kOrange);
    a.polygon({{86, 482}, {93, 538}, {124, 505}}).fill(kPink);
    a.polygon({{180, 505}, {211, 538}, {218, 482}}).fill(kPink);
    a.circle(152, 400, 108).fill(kOrange);
    a.polygon({{140, 508}, {164, 508}, {152, 470}}).fill(kStripe);
    a.polygon({{106, 496}, {128, 505}, {126, 474}}).fill(kStripe);
    a.polygon({{198, 496}, {176, 505}, {178, 474}}).fill(kStripe);
    a.ellipse(152, 350, 74, 40).fill(kWhite);
    a.polygon({{138, 384}, {166, 384}, {152, 368}}).fill(kPink);
    a.line({{152, 368}, {152, 352}}, 5);
    a.curve({{126, 352}, {139, 341}, {152, 352}}, 5);
    a.curve({{152, 352}, {165, 341}, {178, 352}}, 5);
    // The sign mirrors the whiskers about the face's centre at x 152: the upper pair runs from 90
    // to 34 and from 214 to 270.
    for (double side : {-1.0, 1.0}) {
        a.line({{152 + side * 62, 362}, {152 + side * 118, 376}}, 4);
        a.line({{152 + side * 62, 346}, {152 + side * 116, 340}}, 4);
    }
}

void dogBody(Art& a) {
    a.blob({{-175, 220}, {-120, 300}, {0, 318}, {120, 300}, {170, 230}, {120, 150}, {0, 138}, {-130, 150}})
        .fill(kBrown);
    // The patch and chest below may overlap the body's edge, since this clip trims them. The point
    // list has to match the fill above and the outline below, or paint and edge drift apart.
    a.blob({{-175, 220}, {-120, 300}, {0, 318}, {120, 300}, {170, 230}, {120, 150}, {0, 138}, {-130, 150}})
        .clipToPath();
    a.ellipse(-70, 285, 62, 42, -10).fill(kDarkBrown);  // a patch on the back
    a.ellipse(95, 185, 70, 60).fill(kWhite);            // white chest
    a.restore();
    a.blob({{-175, 220}, {-120, 300}, {0, 318}, {120, 300}, {170, 230}, {120, 150}, {0, 138}, {-130, 150}})
        .outline();
}

void dogHead(Art& a) {
    a.ellipse(150, 400, 100, 92).fill(kBrown);
    a.ellipse(176, 452, 30, 22, -15).fill(kWhite);  // a white blaze above the eyes
    a.ellipse(190, 350, 72, 48).fill(kWhite);       // snout
    a.ellipse(218, 372, 24, 17).fill(kInk);         // nose
    a.circle(212, 377, 6).fillPlain(kWhite);
    a.ellipse(200, 318, 15, 19).fill(kPink);  // tongue
    a.smile({160, 338}, {236, 338}, 16);
    // The collar rings the neck under the chin.
    a.tube({{88, 326}, {130, 306}, {175, 304}}, 26, kRed);
    a.circle(134, 284, 15).fill(kGold);
}

}  // namespace

PictureDesc makeCat(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 1;
    p.tip = "cat";
    // Parents come before their children. A far leg shares its motion with the near leg at the
    // other end, so diagonal pairs swing together: leg_ff with leg_b, leg_fb with leg_f.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {-10, 220}, Motion::Body},
               {"head", "body", {130, 305}, Motion::Head},
               {"eyes", "head", {152, 422}, Motion::Eyes},
               {"tail", "body", {-170, 250}, Motion::Tail},
               {"leg_fb", "body", {-140, 190}, Motion::LegB},
               {"leg_ff", "body", {70, 190}, Motion::LegA},
               {"leg_b", "body", {-95, 190}, Motion::LegA},
               {"leg_f", "body", {125, 190}, Motion::LegB}};
    // The leg painters capture this by value because they run after this function has returned; a
    // reference would dangle.
    const Rgb far = shade(kOrange, 0.14);
    p.pieces = {
        // The tail sits at a slant: its region is cut along it and the layout turns it into place.
        {"pic_tail", "tail",
         [](Art& a) {
             // These points stay in setup-pose coordinates; cutPiece undoes the 35 degrees about
             // the tail's joint. As 35 is no multiple of 90, the region is cut as a square.
             a.tube({{-160, 245}, {-225, 290}, {-250, 370}, {-222, 445}}, 44, kOrange);
             a.circle(-222, 448, 24).fill(kWhite);
         },
         35},
        {"pic_leg_fb", "leg_fb", [far](Art& a) { leg(a, -140, 215, 54, far); }},
        {"pic_leg_ff", "leg_ff", [far](Art& a) { leg(a, 70, 215, 54, far); }},
        {"pic_leg_b", "leg_b", [](Art& a) { leg(a, -95, 215, 54, kOrange); }},
        {"pic_leg_f", "leg_f", [](Art& a) { leg(a, 125, 215, 54, kOrange); }},
        {"pic_body", "body", catBody},
        {"pic_head", "head", catHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // The eyes sit at 152 - 32 and 152 + 32, so their bone's joint at x 152 lies midway
             // between them. They are a piece of their own because the head must not blink with
             // them.
             a.eye(120, 422, 21, 27, 0.3);
             a.eye(184, 422, 21, 27, 0.3);
         }},
    };
    // No step draws pic_eyes, so it keeps its full artwork and gets no line art; checkPicture
    // rejects such a piece if it is turned.
    p.steps = {
        {"pic_head"}, {"pic_body"}, {"pic_leg_b", "pic_leg_f", "pic_leg_fb", "pic_leg_ff"}, {"pic_tail"}};
    // One entry per step, here four; checkPicture throws when the counts differ.
    p.percent = {55, 55, 50, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    // Gives the pieces of the first step a hint region, here pic_head alone.
    p.demonstration = true;
    p.jingle = {"G4", "E5", "D5", "C5", "G5"};
    return p;
}

PictureDesc makeDog(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 2;
    p.fee = 1;
    p.tip = "dog";
    p.free = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 220}, Motion::Body},
               {"head", "body", {120, 310}, Motion::Head},
               {"ear", "head", {85, 470}, Motion::Ear},
               {"eyes", "head", {180, 420}, Motion::Eyes},
               {"tail", "body", {-165, 255}, Motion::Tail},
               {"leg_fb", "body", {-125, 170}, Motion::LegB},
               {"leg_ff", "body", {75, 170}, Motion::LegA},
               {"leg_b", "body", {-85, 170}, Motion::LegA},
               {"leg_f", "body", {120, 170}, Motion::LegB}};
    // Captured by value below, for the same reason as in makeCat.
    const Rgb far = shade(kBrown, 0.16);
    p.pieces = {
        {"pic_tail", "tail",
         [](Art& a) {
             // With no rotation given, this tail is cut as a plain rectangle around its artwork.
             a.tube({{-160, 250}, {-205, 300}, {-225, 365}}, 34, kBrown);
         }},
        {"pic_leg_fb", "leg_fb", [far](Art& a) { leg(a, -125, 195, 58, far); }},
        {"pic_leg_ff", "leg_ff", [far](Art& a) { leg(a, 75, 195, 58, far); }},
        {"pic_leg_b", "leg_b", [](Art& a) { leg(a, -85, 195, 58, kBrown); }},
        {"pic_leg_f", "leg_f", [](Art& a) { leg(a, 120, 195, 58, kBrown); }},
        {"pic_body", "body", dogBody},
        {"pic_head", "head", dogHead},
        {"pic_ear", "ear",
         [](Art& a) {
             // The ear hangs from its joint at (85, 470), near the top of the shape. It is stacked
             // in front of the head, so it also erases the head's lines where it covers them.
             a.blob({{80, 480}, {112, 468}, {104, 390}, {78, 352}, {50, 385}, {54, 460}}).fill(kDarkBrown);
         }},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(156, 420, 19, 24, 0.35);
             // The eye on the right is slightly smaller, 17 by 22 against 19 by 24; the joint at x
             // 180 is midway between 156 and 204.
             a.eye(204, 420, 17, 22, 0.35);
         }},
    };
    // Three steps are the fewest checkPicture accepts, so merging two of them would make it throw.
    p.steps = {{"pic_head", "pic_ear"},
               {"pic_body", "pic_tail"},
               {"pic_leg_b", "pic_leg_f", "pic_leg_fb", "pic_leg_ff"}};
    p.percent = {55, 55, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.jingle = {"C5", "C5", "G5", "E5", "C6"};
    // Shorter than the default 0.16, so writeJingle mixes in its soft closing notes at 0.14 * 4 =
    // 0.56 instead of 0.64.
    p.jingleStep = 0.14;
    return p;
}

}  // namespace content::follow
