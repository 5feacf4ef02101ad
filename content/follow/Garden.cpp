// The garden group: a snail with a flower on its shell, and a butterfly seen from the front.
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Two garden creatures are built from small painting helpers, which makeSnail and makeButterfly
// bind to bones and list as named pieces. The snail is a chain, with its flower riding on the
// shell and its eyes riding on the stalks, while the butterfly is mirrored about x = 0. Paint
// order inside a helper matters, since later shapes cover the ends of earlier ones. The helpers
// share the constants and nothing else, so they can be called in any order.
const Rgb kSnailGreen = Rgb::hex(0x9BD770);
const Rgb kShellPink = Rgb::hex(0xE580B8);
const Rgb kFlowerYellow = Rgb::hex(0xFFD23F);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kWingPink = Rgb::hex(0xFF8FB8);
const Rgb kWingPurple = Rgb::hex(0x9B87F5);
const Rgb kBodyPurple = Rgb::hex(0x8466C9);

// The foot and the raised head are one closed outline. The list is filled at program start, so
// snailBody must not be run from a static initialiser in another source file.
const std::vector<Pt> kFoot = {{-235, 22}, {-190, 52}, {0, 70},   {150, 92}, {188, 170}, {212, 250},
                               {262, 256}, {292, 175}, {282, 62}, {250, 16}, {0, 8}};

void snailBody(Art& a) {
    a.blob(kFoot).fill(kSnailGreen);
    for (Pt spot : {Pt{-150, 38}, Pt{-70, 44}, Pt{20, 46}, Pt{110, 62}})
        a.ellipse(spot.x, spot.y, 18, 10).fill(kWhite);
    a.smile({222, 178}, {268, 176}, 14);
    a.ellipse(266, 200, 13, 9).fillPlain(kCheek);
}

// A shell with a spiral, a round region: it is stored turned on the page.
void snailShell(Art& a) {
    const double cx = -40, cy = 215;
    a.circle(cx, cy, 150).fill(kShellPink);
    std::vector<Pt> spiral;
    for (int i = 0; i <= 60; ++i) {
        // The spiral makes 2.6 turns while its radius grows from 12 to 130, which stays inside the
        // shell's 150. Halfway, at i = 30, t is 0.5, the angle 468 degrees and the radius 71.
        // Dividing by 60.0 keeps t fractional; an integer division would give 0 until the last
        // point.
        const double t = i / 60.0, angle = t * 2.6 * 2 * M_PI, r = 12 + 118 * t;
        spiral.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    a.curve(spiral, 9);
    a.ellipse(cx - 70, cy + 85, 26, 16, 35).fill(kWhite);  // a shine
}

void snailStalks(Art& a) {
    // The stalks start at 215, below the top of the head, so their lower ends overlap it and leave
    // no gap.
    a.tube({{225, 215}, {212, 300}, {196, 360}}, 20, kSnailGreen);
    a.tube({{258, 215}, {262, 300}, {268, 355}}, 20, kSnailGreen);
}

void daisy(Art& a) {
    // The stem starts at 350, inside the shell, whose top is at 365.
    a.tube({{-48, 350}, {-44, 392}}, 12, kSnailGreen);
    for (int i = 0; i < 6; ++i) {
        // Six petals stand 60 degrees apart. The angle stays in degrees to turn the ellipse and is
        // converted to radians for the position: the first, at 15 degrees, is centred near (-19,
        // 419).
        const double angle = i * 60.0 + 15;
        const double rad = angle * M_PI / 180.0;
        a.ellipse(-44 + 26 * std::cos(rad), 412 + 26 * std::sin(rad), 20, 12, angle).fill(kWhite);
    }
    // Painted last, the centre hides the inner petal ends, which begin 6 from the middle, well
    // within its radius of 16.
    a.circle(-44, 412, 16).fill(kFlowerYellow);
}

// One wing of the butterfly; `side` is -1 for the left wing, +1 for the right.
void wing(Art& a, double side, bool upper) {
    // The mirroring helper serves the outline points, while the circles take plain numbers and so
    // multiply x by side themselves.
    auto at = [side](double x, double y) { return Pt{side * x, y}; };
    if (upper) {
        const std::vector<Pt> shape = {at(15, 345),  at(110, 515), at(250, 545),
                                       at(305, 450), at(230, 345), at(20, 315)};
        a.blob(shape).fill(kWingPink);
        a.circle(side * 205, 450, 38).fill(kWhite);
        a.circle(side * 120, 420, 20).fill(kWhite);
        a.circle(side * 262, 505, 14).fill(kWingPurple);
    } else {
        const std::vector<Pt> shape = {at(15, 300),  at(195, 280), at(245, 175),
                                       at(165, 108), at(65, 150),  at(12, 262)};
        a.blob(shape).fill(kWingPurple);
        a.circle(side * 160, 200, 28).fill(kWhite);
        a.circle(side * 90, 165, 14).fill(kWhite);
    }
}

void butterflyBody(Art& a) {
    a.ellipse(0, 285, 30, 125).fill(kBodyPurple);
    // The body is at least 24 wide on either side at these heights, so bands with a half width of
    // 22 stay within it.
    for (double y : {220.0, 265.0, 310.0}) a.ellipse(0, y, 22, 8).fill(kWhite);
}

void butterflyHead(Art& a) {
    // The antennae start at 470, under the head circle that reaches 492 and is painted over them.
    a.tube({{-12, 470}, {-30, 530}, {-62, 570}}, 10, kBodyPurple);
    a.tube({{12, 470}, {30, 530}, {62, 570}}, 10, kBodyPurple);
    a.circle(-64, 572, 15).fill(kWingPink);
    a.circle(64, 572, 15).fill(kWingPink);
    a.circle(0, 440, 52).fill(tint(kBodyPurple, 0.3));
    a.smile({-20, 418}, {20, 418}, 10);
    a.ellipse(-32, 428, 9, 6).fillPlain(kCheek);
    a.ellipse(32, 428, 9, 6).fillPlain(kCheek);
}

}  // namespace

PictureDesc makeSnail(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 1;
    p.tip = "snail";
    // The shell has no motion of its own but still needs a bone, so that the flower can hang from
    // it and sway about the base of its stem.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 60}, Motion::Body},
               {"shell", "body", {-40, 100}},
               {"flower", "shell", {-45, 355}, Motion::Feeler},
               {"stalks", "body", {240, 220}, Motion::Feeler},
               {"eyes", "stalks", {232, 362}, Motion::Eyes}};
    p.pieces = {
        {"pic_stalks", "stalks", snailStalks},
        {"pic_body", "body", snailBody},
        {"pic_shell", "shell", snailShell, 0, true},
        {"pic_flower", "flower", daisy},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // The eyes sit 8 above the stalk ends at (196, 360) and (268, 355), so a change in
             // snailStalks has to be repeated here.
             a.eye(196, 368, 21, 24, 0.35);
             a.eye(268, 363, 21, 24, 0.35);
         }},
    };
    p.steps = {{"pic_shell"}, {"pic_body"}, {"pic_stalks", "pic_flower"}};
    p.percent = {55, 55, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_stalks";
    p.jingle = {"C5", "D5", "E5", "G5", "E5", "C5"};
    p.jingleStep = 0.2;
    return p;
}

PictureDesc makeButterfly(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 2;
    p.tip = "butterfly";
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 300}, Motion::Body},
               {"wing_l", "body", {-12, 320}, Motion::WingPair},
               {"wing_r", "body", {12, 320}, Motion::WingPair},
               {"head", "body", {0, 400}, Motion::Head},
               {"eyes", "head", {0, 452}, Motion::Eyes}};
    // The upper and lower wing of one side share a bone and so move as one, although they are
    // separate pieces in separate steps.
    p.pieces = {
        {"pic_wing_lb", "wing_l", [](Art& a) { wing(a, -1, false); }},
        {"pic_wing_rb", "wing_r", [](Art& a) { wing(a, 1, false); }},
        {"pic_wing_lt", "wing_l", [](Art& a) { wing(a, -1, true); }},
        {"pic_wing_rt", "wing_r", [](Art& a) { wing(a, 1, true); }},
        {"pic_body", "body", butterflyBody},
        {"pic_head", "head", butterflyHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-20, 452, 14, 17, 0.1);
             a.eye(20, 452, 14, 17, -0.1);
         }},
    };
    p.steps = {{"pic_body", "pic_head"}, {"pic_wing_lt", "pic_wing_rt"}, {"pic_wing_lb", "pic_wing_rb"}};
    p.percent = {50, 55, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.jingle = {"E6", "D6", "B5", "G5", "D6", "G6"};
    p.jingleStep = 0.12;
    return p;
}

}  // namespace content::follow
