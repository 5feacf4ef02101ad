// Two more pets, both seen from the side with their faces turned to the child: a turtle peeking
// out of its shell, and a unicorn with a rainbow mane.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kShellGreen = Rgb::hex(0x4FAE5A);
const Rgb kPlateGreen = Rgb::hex(0x8FD46B);
const Rgb kTurtleSkin = Rgb::hex(0xB9DF74);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kLilac = Rgb::hex(0xE6D6FA);
const Rgb kHoof = Rgb::hex(0x9B6FD6);
const Rgb kHornGold = Rgb::hex(0xFFD54F);
const Rgb kManePink = Rgb::hex(0xFF8FC0);
const Rgb kManePurple = Rgb::hex(0xB48CF2);
const Rgb kManeBlue = Rgb::hex(0x72C7F5);

const std::vector<Pt> kShell = {{-255, 165}, {-235, 320}, {-115, 430}, {40, 442},  {170, 365},
                                {235, 195},  {165, 140},  {0, 128},    {-165, 138}};

// Paints in layers: the green fill, then plates and rim held inside the shell by a clip, then the
// outline once more, because the plates and the rim can paint over its inner side.
void turtleShell(Art& a) {
    a.blob(kShell).fill(kShellGreen);
    a.blob(kShell).clipToPath();
    a.circle(-20, 300, 70).fill(kPlateGreen);
    for (Pt plate : {Pt{-160, 250}, Pt{120, 255}, Pt{-95, 385}, Pt{60, 395}})
        a.ellipse(plate.x, plate.y, 48, 44).fill(kPlateGreen);
    a.box(0, 158, 600, 46, 0).fill(kWhite);  // the rim along the bottom
    a.restore();
    a.blob(kShell).outline();
}

// The neck goes first so that the head's circle hides its upper end: (245, 400) is about 63 from
// the circle's centre, within the radius of 88. The shell, listed later in makeTurtle(), hides the
// lower end. The eyes are a piece of their own.
void turtleHead(Art& a) {
    a.tube({{120, 250}, {190, 330}, {245, 400}}, 92, kTurtleSkin);
    a.circle(275, 455, 88).fill(kTurtleSkin);
    a.smile({238, 418}, {312, 418}, 14);
    a.ellipse(232, 436, 14, 9).fillPlain(kCheek);
    a.ellipse(320, 436, 14, 9).fillPlain(kCheek);
}

// A stubby leg coming out from under the shell, with three white toes.
void turtleLeg(Art& a, double x, Rgb colour) {
    // A box is placed by its centre, so the leg runs from y 8 to 168 and its top reaches up behind
    // the shell, which is painted later.
    a.box(x, 88, 74, 160, 34).fill(colour);
    for (double dx : {-22.0, 0.0, 22.0}) a.circle(x + dx, 18, 11).fill(kWhite);
}

void unicornLeg(Art& a, double x, Rgb colour) {
    a.box(x, 118, 56, 190, 24).fill(colour);
    a.box(x, 22, 64, 40, 12).fill(kHoof);
}

// The same ellipse is traced for fill, clip and outline, so its numbers must change together. The
// white belly reaches down to y 128, below the body's lowest point of 151, and the clip cuts it
// off there.
void unicornBody(Art& a) {
    a.ellipse(-20, 245, 178, 94).fill(kLilac);
    a.ellipse(-20, 245, 178, 94).clipToPath();
    a.ellipse(10, 170, 110, 42).fill(kWhite);
    for (Pt spot : {Pt{-130, 285}, Pt{-75, 305}, Pt{-110, 235}}) a.circle(spot.x, spot.y, 14).fill(kWhite);
    a.restore();
    a.ellipse(-20, 245, 178, 94).outline();
}

const std::vector<Pt> kHorseHead = {{135, 455}, {185, 498}, {245, 488}, {292, 425},
                                    {290, 372}, {245, 352}, {180, 372}, {130, 405}};

// The neck and the ear come before the head's shape, which covers the ends they share with it.
void unicornHead(Art& a) {
    a.tube({{75, 270}, {120, 370}, {155, 430}}, 112, kLilac);      // the neck, its root behind the body
    a.polygon({{158, 478}, {168, 548}, {202, 488}}).fill(kLilac);  // the ear
    a.polygon({{168, 488}, {174, 528}, {192, 494}}).fill(kManePink);
    a.blob(kHorseHead).fill(kLilac);
    a.ellipse(262, 388, 36, 30, -20).fill(kWhite);  // the muzzle
    a.ellipse(272, 398, 7, 5).fillPlain(kInk);
    a.smile({236, 368}, {276, 368}, 8);
    a.ellipse(200, 400, 16, 10).fillPlain(kCheek);
}

// Curls of three colours down the back of the neck and head.
void unicornMane(Art& a) {
    const Rgb colours[] = {kManePink, kManePurple, kManeBlue};
    const Pt curls[] = {{138, 512}, {102, 488}, {74, 448}, {50, 404}, {28, 360}, {12, 318}};
    // The radius shrinks by 1.5 a curl, from 34 at the top to 26.5 at the bottom, and i % 3 starts
    // the colours again after blue. The 6 has to match the length of curls.
    for (int i = 0; i < 6; ++i) a.circle(curls[i].x, curls[i].y, 34 - i * 1.5).fill(colours[i % 3]);
}

void unicornTail(Art& a) {
    a.tube({{-190, 280}, {-245, 300}, {-268, 230}, {-250, 140}}, 44, kManePurple);
    a.tube({{-200, 270}, {-238, 275}, {-250, 220}, {-232, 160}}, 20, kManePink);
}

void unicornHorn(Art& a) {
    a.polygon({{190, 488}, {226, 496}, {250, 600}}).fill(kHornGold);
    // Here t is the height along the horn, 0 at the base and 1 at the tip. The left edge runs from
    // x 190 to 250 and the right one from 226 to 250, so at t = 0.55 the stripe goes from (221,
    // 551.4) to (241.2, 559.4), 2 past the edge on both sides.
    for (double t : {0.3, 0.55, 0.78}) {
        const double y = 492 + t * 108;
        a.line({{190 + t * 60 - 2, y}, {226 + t * 24 + 2, y + 8}}, 4);
    }
}

}  // namespace

PictureDesc makeTurtle(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 5;
    p.tip = "turtle";
    // Bones use the same picture coordinates as the painters, not offsets from the parent, so a
    // leg's x here has to match the x its painter gets. The legs move in diagonal pairs: LegA
    // drives the near back leg and the far front one, LegB the other two.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 220}, Motion::Body},
               {"head", "body", {150, 280}, Motion::Head},
               {"eyes", "head", {275, 478}, Motion::Eyes},
               {"tail", "body", {-235, 180}, Motion::Tail},
               {"leg_fb", "body", {-95, 150}, Motion::LegB},
               {"leg_ff", "body", {185, 150}, Motion::LegA},
               {"leg_b", "body", {-165, 150}, Motion::LegA},
               {"leg_f", "body", {115, 150}, Motion::LegB}};
    // The lambdas copy this colour, since they outlive the function.
    const Rgb far = shade(kTurtleSkin, 0.15);
    // Listed back to front: the shell comes after tail, legs and head to hide where they join it,
    // and the eyes come last.
    p.pieces = {
        {"pic_tail", "tail",
         [](Art& a) {
             a.tube({{-220, 185}, {-290, 165}, {-325, 125}}, 40, kTurtleSkin);
         }},
        {"pic_leg_fb", "leg_fb", [far](Art& a) { turtleLeg(a, -95, far); }},
        {"pic_leg_ff", "leg_ff", [far](Art& a) { turtleLeg(a, 185, far); }},
        {"pic_leg_b", "leg_b", [](Art& a) { turtleLeg(a, -165, kTurtleSkin); }},
        {"pic_leg_f", "leg_f", [](Art& a) { turtleLeg(a, 115, kTurtleSkin); }},
        // The neck leans forward: its region is cut along it.
        {"pic_head", "head", turtleHead, -40},
        {"pic_shell", "body", turtleShell},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(248, 478, 21, 27, 0.3);
             a.eye(304, 478, 21, 27, 0.3);
         }},
    };
    // These groups have an order of their own: the shell leads, though it is painted near the end.
    // The eyes are in no group and are named below instead. percent has one entry per group, in
    // the same order.
    p.steps = {
        {"pic_shell"}, {"pic_head"}, {"pic_leg_b", "pic_leg_f", "pic_leg_fb", "pic_leg_ff"}, {"pic_tail"}};
    p.percent = {55, 55, 50, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"C4", "E4", "G4", "E4", "C5"};
    p.jingleStep = 0.22;
    return p;
}

PictureDesc makeUnicorn(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 6;
    p.fee = 1;
    p.tip = "unicorn";
    p.free = false;
    // Mane, horn and eyes hang from the head and follow it; the horn is given no motion of its
    // own.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {-20, 240}, Motion::Body},
               {"head", "body", {80, 300}, Motion::Head},
               {"mane", "head", {110, 470}, Motion::Ear},
               {"horn", "head", {208, 492}},
               {"eyes", "head", {218, 432}, Motion::Eyes},
               {"tail", "body", {-190, 275}, Motion::Tail},
               {"leg_fb", "body", {-145, 200}, Motion::LegB},
               {"leg_ff", "body", {60, 200}, Motion::LegA},
               {"leg_b", "body", {-100, 200}, Motion::LegA},
               {"leg_f", "body", {110, 200}, Motion::LegB}};
    const Rgb far = shade(kLilac, 0.12);
    // The mane comes after the head to lie over the neck, but before the body, which covers most
    // of the lowest curl: its centre, (12, 318), is inside the body's ellipse.
    p.pieces = {
        {"pic_tail", "tail", unicornTail, 20},
        {"pic_leg_fb", "leg_fb", [far](Art& a) { unicornLeg(a, -145, far); }},
        {"pic_leg_ff", "leg_ff", [far](Art& a) { unicornLeg(a, 60, far); }},
        {"pic_leg_b", "leg_b", [](Art& a) { unicornLeg(a, -100, kLilac); }},
        {"pic_leg_f", "leg_f", [](Art& a) { unicornLeg(a, 110, kLilac); }},
        {"pic_head", "head", unicornHead},
        {"pic_mane", "mane", unicornMane},
        {"pic_body", "body", unicornBody},
        // The horn points up and forward: its region is cut along it.
        {"pic_horn", "horn", unicornHorn, -22},
        {"pic_eyes", "eyes", [](Art& a) { a.eye(218, 432, 22, 28, 0.35); }},
    };
    // The body first: the neck's root lies behind it, so the head's lines end at the body's edge.
    p.steps = {{"pic_body"},
               {"pic_head", "pic_horn"},
               {"pic_mane"},
               {"pic_leg_b", "pic_leg_f", "pic_leg_fb", "pic_leg_ff"},
               {"pic_tail"}};
    p.percent = {55, 50, 55, 50, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"E5", "G#5", "B5", "E6", "B5", "E6"};
    p.jingleStep = 0.13;
    return p;
}

}  // namespace content::follow
