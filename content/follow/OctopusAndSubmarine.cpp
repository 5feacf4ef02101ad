// Two more for the water group: an octopus seen from the front on six curling arms, and a yellow
// submarine. The submarine has no eyes: its "act0" flashes its lamp.
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// An octopus and a submarine are described here, with curved outlines kept as shared point lists
// and the parts painted by helpers. The octopus arms come from one table for the right side that
// is mirrored for the left, while the submarine is a hull with parts fitted around it. The make
// functions bind the helpers to bones whose points repeat the joints used in the drawings, so a
// joint has to be changed in both places. The submarine's lamp fills the role that eyes have on
// the octopus.
const Rgb kOctopus = Rgb::hex(0xB47FE0);
const Rgb kOctopusSpot = Rgb::hex(0xD3B0F5);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kSubYellow = Rgb::hex(0xFFC93C);
const Rgb kTower = Rgb::hex(0xF7923A);
const Rgb kSteel = Rgb::hex(0x7F8CA3);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kLamp = Rgb::hex(0xFFF08A);

const std::vector<Pt> kMantle = {{0, 590}, {120, 565}, {170, 460},  {155, 340},  {95, 262},
                                 {0, 245}, {-95, 262}, {-155, 340}, {-170, 460}, {-120, 565}};

void octopusHead(Art& a) {
    // The mantle is filled, clipped for the spots, restored and then outlined, so no spot can
    // spill over or cover the edge. The face is painted after the restore and is not clipped.
    a.blob(kMantle).fill(kOctopus);
    a.blob(kMantle).clipToPath();
    for (Pt spot : {Pt{-80, 530}, Pt{70, 545}, Pt{-125, 420}, Pt{130, 410}, Pt{0, 560}})
        a.circle(spot.x, spot.y, 20).fill(kOctopusSpot);
    a.restore();
    a.blob(kMantle).outline();
    a.smile({-38, 345}, {38, 345}, 18);
    a.ellipse(-92, 370, 18, 11).fillPlain(kCheek);
    a.ellipse(92, 370, 18, 11).fillPlain(kCheek);
}

// The three arms of one side, from the outside in; `side` is -1 for the left.
const std::vector<Pt> kArms[3] = {
    {{110, 310}, {220, 235}, {295, 135}, {285, 60}, {235, 72}},
    {{70, 280}, {135, 170}, {165, 70}, {210, 35}, {242, 66}},
    {{25, 268}, {38, 160}, {52, 62}, {92, 28}, {118, 58}},
};

// which picks a row of kArms and must be 0, 1 or 2, as it is not checked.
void arm(Art& a, double side, int which) {
    std::vector<Pt> path;
    // Multiplying x by side mirrors the arm: (110, 310) becomes (-110, 310) for -1, which is the
    // point of the arm_l1 bone.
    for (Pt p : kArms[which]) path.push_back({side * p.x, p.y});
    a.tube(path, 48, kOctopus);
    // Suckers on the points the tube runs through.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) a.circle(path[i].x, path[i].y, 10).fill(kWhite);
}

const std::vector<Pt> kHull = {{-290, 245}, {-250, 360}, {0, 405}, {230, 365},
                               {310, 250},  {240, 130},  {0, 95},  {-250, 135}};

void subHull(Art& a) {
    a.blob(kHull).fill(kSubYellow);
    a.blob(kHull).clipToPath();
    // The band is 700 wide, more than the hull, and the clip cuts it to the hull's curve.
    a.box(0, 150, 700, 34, 0).fillPlain(kWhite);  // a white band along the keel
    a.restore();
    a.blob(kHull).outline();
    for (double x : {-200.0, -120.0, 120.0, 200.0}) a.circle(x, 335, 6).fillPlain(kInk);  // rivets
}

void subTower(Art& a) {
    // The tower runs from 385 to 505, so its foot overlaps the top of the hull near 405.
    a.box(-20, 445, 180, 120, 28).fill(kTower);
    a.box(-20, 470, 120, 22, 10).fill(kWhite);
}

void portholes(Art& a) {
    for (double x : {-160.0, -45.0, 70.0}) {
        // The glass leaves a steel ring 14 wide, and the glint is placed relative to x so that it
        // follows its porthole.
        a.circle(x, 262, 42).fill(kSteel);
        a.circle(x, 262, 28).fill(kGlass);
        a.line({{x - 14, 268}, {x - 4, 280}}, 7, kWhite);
    }
}

// A three-bladed propeller seen from behind the stern.
void propeller(Art& a) {
    const double cx = -320, cy = 250;
    for (int i = 0; i < 3; ++i) {
        // The blades point at 90, 210 and 330 degrees; the first is centred at (-320, 292). Their
        // inner ends start 2 from the centre and are covered by the hub painted last.
        const double degrees = 90 + i * 120.0;
        const double rad = degrees * M_PI / 180.0;
        a.ellipse(cx + 42 * std::cos(rad), cy + 42 * std::sin(rad), 40, 18, degrees).fill(kSteel);
    }
    a.circle(cx, cy, 18).fill(kTower);
}

}  // namespace

PictureDesc makeOctopus(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 5;
    p.tip = "octopus";
    p.placementFile = true;
    // Outer, middle and inner arms use different motions. The outer and inner pairs share a
    // motion, with -1 on one arm of the pair, while the middle pair is split between LegA and
    // LegB.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 400}, Motion::Body},
               {"eyes", "body", {0, 440}, Motion::Eyes},
               {"arm_l1", "body", {-110, 310}, Motion::Tail, -1},
               {"arm_l2", "body", {-70, 280}, Motion::LegA},
               {"arm_l3", "body", {-25, 268}, Motion::Feeler},
               {"arm_r1", "body", {110, 310}, Motion::Tail},
               {"arm_r2", "body", {70, 280}, Motion::LegB},
               {"arm_r3", "body", {25, 268}, Motion::Feeler, -1}};
    // The cut angles of the outer arms are opposite, 40 and -40, because the arms mirror each
    // other.
    p.pieces = {
        // The outer arms reach out sideways: their regions are cut along them.
        {"pic_arm_l1", "arm_l1", [](Art& a) { arm(a, -1, 0); }, 40},
        {"pic_arm_r1", "arm_r1", [](Art& a) { arm(a, 1, 0); }, -40},
        {"pic_arm_l2", "arm_l2", [](Art& a) { arm(a, -1, 1); }},
        {"pic_arm_r2", "arm_r2", [](Art& a) { arm(a, 1, 1); }},
        {"pic_arm_l3", "arm_l3", [](Art& a) { arm(a, -1, 2); }},
        {"pic_arm_r3", "arm_r3", [](Art& a) { arm(a, 1, 2); }},
        {"pic_head", "body", octopusHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-55, 440, 30, 38, 0.1);
             a.eye(55, 440, 30, 38, -0.1);
         }},
    };
    p.steps = {
        {"pic_head"}, {"pic_arm_l1", "pic_arm_l2", "pic_arm_l3"}, {"pic_arm_r1", "pic_arm_r2", "pic_arm_r3"}};
    p.percent = {55, 50, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"D5", "A4", "D5", "F#5", "A5", "D6"};
    p.jingleStep = 0.15;
    return p;
}

PictureDesc makeSubmarine(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 6;
    p.fee = 1;
    p.tip = "submarine";
    p.free = false;
    p.eyeSkeleton = false;
    // The propeller bone lies on the hub centre set in propeller, so the blades turn about their
    // own middle. The periscope bone lies inside the tower, which keeps its foot within the
    // tower's outline.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 250}, Motion::Body},
               {"periscope", "body", {40, 480}, Motion::Feeler},
               {"propeller", "body", {-320, 250}, Motion::Wheel},
               {"lamp", "body", {300, 250}, Motion::Eyes}};
    p.pieces = {
        {"pic_propeller", "propeller", propeller},
        {"pic_periscope", "periscope",
         [](Art& a) {
             a.tube({{40, 480}, {40, 572}, {92, 572}}, 24, kSteel);
         }},
        {"pic_tower", "body", subTower},
        {"pic_body", "body", subHull},
        {"pic_window", "body", portholes},
        {"pic_lamp", "lamp", [](Art& a) { a.ellipse(300, 250, 15, 24).fill(kLamp); }},
    };
    // The lamp is left out of the steps, as the eyes are for the octopus, and is named through
    // p.eyes instead.
    p.steps = {{"pic_body"}, {"pic_tower", "pic_periscope"}, {"pic_window"}, {"pic_propeller"}};
    p.percent = {55, 50, 45, 50};
    // eyesHost is left at its default here, unlike for the octopus, whose eyes name the head as
    // their host.
    p.eyes = "pic_lamp";
    p.demonstration = true;
    p.jingle = {"G4", "C5", "E5", "G5", "E5", "G5"};
    p.jingleStep = 0.17;
    return p;
}

}  // namespace content::follow
