// A little dragon for the forest group: it stands on its hind legs, flaps a small wing and waves.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Paints a dragon facing right and describes its bones, pieces and drawing steps. Each painter
// covers one piece in whole-character coordinates, and parts that must look joined, such as horns
// or spikes, start inside the shape painted over them. The wing, arm, tail, legs and head hang
// from the body bone, and the eyes hang from the head.
const Rgb kDragonGreen = Rgb::hex(0x6CC24A);
const Rgb kSpike = Rgb::hex(0xF7A23B);
const Rgb kWingPurple = Rgb::hex(0xA07FE6);
const Rgb kHornCream = Rgb::hex(0xFFE08A);
const Rgb kCheek = Rgb::hex(0xF7A6A0);

void dragonBody(Art& a) {
    // The spikes along the back, drawn first so the body covers their roots.
    for (Pt tip : {Pt{-175, 230}, Pt{-170, 310}, Pt{-140, 380}}) {
        // The base is worked out from the tip: 45 to the right and 30 up and down. The tip at
        // (-175, 230) gives corners at x -130, inside the body's left edge at -145.
        a.polygon({{tip.x + 45, tip.y - 30}, tip, {tip.x + 45, tip.y + 30}}).fill(kSpike);
    }
    a.ellipse(-10, 230, 135, 165).fill(kDragonGreen);
    // The body ellipse is written out three times, so a change of size must be made in all three.
    // The clip trims the belly at the lower right and cuts the lowest band near x 106, though its
    // points run to 120.
    a.ellipse(-10, 230, 135, 165).clipToPath();
    a.ellipse(40, 205, 78, 125).fill(kWhite);  // the belly, in bands
    for (double y : {145.0, 200.0, 255.0}) a.curve({{-40, y}, {40, y - 8}, {120, y}}, 5);
    a.restore();
    a.ellipse(-10, 230, 135, 165).outline();
}

void dragonHead(Art& a) {
    a.polygon({{-5, 530}, {12, 608}, {48, 540}}).fill(kHornCream);
    a.polygon({{70, 535}, {100, 600}, {112, 525}}).fill(kHornCream);
    // The skull comes after the horns to hide their bases, and the snout after the skull so that
    // its full outline shows across the face.
    a.circle(40, 450, 102).fill(kDragonGreen);
    a.ellipse(128, 412, 72, 52).fill(kDragonGreen);  // the snout
    a.ellipse(168, 430, 8, 6).fillPlain(kInk);
    a.ellipse(142, 434, 8, 6).fillPlain(kInk);
    a.smile({90, 390}, {170, 394}, 14);
    a.ellipse(-20, 410, 18, 11).fillPlain(kCheek);
}

void dragonWing(Art& a) {
    const std::vector<Pt> wing = {{-70, 380},  {-160, 480}, {-215, 470}, {-265, 400},
                                  {-245, 330}, {-190, 345}, {-150, 300}, {-80, 320}};
    a.blob(wing).fill(kWingPurple);
    // No second outline is needed here, because the ribs are ink like the outline they may touch.
    a.blob(wing).clipToPath();
    a.line({{-80, 350}, {-215, 462}}, 5);
    a.line({{-80, 350}, {-252, 385}}, 5);
    a.restore();
}

void dragonTail(Art& a) {
    a.tube({{-90, 120}, {-200, 85}, {-285, 110}, {-320, 180}}, 60, kDragonGreen);
    a.polygon({{-345, 165}, {-335, 250}, {-290, 190}}).fill(kSpike);
}

void dragonLeg(Art& a, double x, Rgb colour) {
    a.box(x, 66, 78, 132, 36).fill(colour);
    // The toes are centred 4 units right of the leg, towards the side the dragon faces.
    for (double dx : {-20.0, 4.0, 28.0}) a.ellipse(x + dx, 14, 10, 8).fill(kWhite);
}

}  // namespace

PictureDesc makeDragon(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 6;
    p.fee = 1;
    p.tip = "dragon";
    p.free = false;
    p.placementFile = true;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {-10, 220}, Motion::Body},
               {"head", "body", {20, 360}, Motion::Head},
               {"eyes", "head", {45, 472}, Motion::Eyes},
               {"wing", "body", {-80, 350}, Motion::Wing, -1},
               {"tail", "body", {-95, 125}, Motion::Tail},
               {"arm", "body", {60, 300}, Motion::WaveArm},
               {"leg_b", "body", {-65, 110}, Motion::LegB},
               {"leg_f", "body", {45, 110}, Motion::LegA}};
    // The far leg is shaded by 0.15 to set it apart from the near one. The tail's 15 turns only
    // its cut region, as dragonTail already draws it sloping.
    p.pieces = {
        {"pic_wing", "wing", dragonWing},
        // The tail sweeps down and back: its region is cut along it.
        {"pic_tail", "tail", dragonTail, 15},
        {"pic_leg_b", "leg_b", [](Art& a) { dragonLeg(a, -65, shade(kDragonGreen, 0.15)); }},
        {"pic_body", "body", dragonBody},
        {"pic_leg_f", "leg_f", [](Art& a) { dragonLeg(a, 45, kDragonGreen); }},
        {"pic_arm", "arm",
         [](Art& a) {
             a.tube({{60, 300}, {118, 262}, {140, 212}}, 42, kDragonGreen);
             a.circle(140, 206, 16).fill(kWhite);
         }},
        {"pic_head", "head", dragonHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // Both pupils look the same way, since the head is turned, and the second eye is
             // slightly smaller for the same reason.
             a.eye(15, 472, 22, 28, 0.35);
             a.eye(75, 474, 20, 26, 0.35);
         }},
    };
    p.steps = {{"pic_head"}, {"pic_body", "pic_arm"}, {"pic_wing", "pic_tail"}, {"pic_leg_b", "pic_leg_f"}};
    p.percent = {55, 55, 50, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"A3", "E4", "A4", "C5", "E5", "A5"};
    p.jingleStep = 0.16;
    return p;
}

}  // namespace content::follow
