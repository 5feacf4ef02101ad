// Two more vehicles: a red tractor with a big back wheel and a puffing chimney, and a sailing boat
// on a wave. Like the car they have no eyes: "act0" flashes the tractor's headlight and the boat's
// porthole lamp instead.
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kTractorRed = Rgb::hex(0xE8483B);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kTyre = Rgb::hex(0x585E6B);
// Also colours the sailboat's flag, so a change here shows in both pictures.
const Rgb kHub = Rgb::hex(0xFFC53D);
const Rgb kLight = Rgb::hex(0xFFE45C);
const Rgb kSmoke = Rgb::hex(0xC9CED8);
const Rgb kHull = Rgb::hex(0x3E8EDE);
const Rgb kMast = Rgb::hex(0xA8703F);
const Rgb kSailRed = Rgb::hex(0xF25C45);
const Rgb kWave = Rgb::hex(0x7CC6F2);

void tractorBody(Art& a) {
    a.blob({{-120, 150}, {-110, 260}, {40, 270}, {250, 250}, {285, 200}, {280, 120}, {-100, 110}})
        .fill(kTractorRed);
    a.box(120, 195, 150, 20, 10).fill(kWhite);  // a white stripe along the bonnet
    for (double x : {150.0, 190.0, 230.0}) a.line({{x, 240}, {x, 215}}, 5);  // the grille's slats
}

void tractorCab(Art& a) {
    // The cab's lower edge at y = 250 lies behind the tractor's body, which is stacked in front of
    // it.
    a.polygon({{-150, 250}, {-140, 470}, {60, 470}, {80, 250}}).fill(kTractorRed);
    a.box(-40, 495, 250, 34, 12).fill(kWhite);  // the roof
    a.polygon({{-110, 290}, {-105, 430}, {35, 430}, {50, 290}}).fill(kGlass);
    a.line({{-60, 310}, {-30, 400}}, 12, kWhite);
}

void chimney(Art& a) {
    // The pipe and its smoke are one piece on one bone, so the puffs move with the chimney. The
    // pipe's foot is hidden behind the bonnet.
    a.box(200, 320, 30, 130, 8).fill(kTyre);
    for (Pt puff : {Pt{205, 420}, Pt{235, 460}, Pt{215, 505}}) a.circle(puff.x, puff.y, 26).fill(kSmoke);
}

void tractorWheel(Art& a, Pt centre, double radius) {
    a.circle(centre.x, centre.y, radius).fill(kTyre);
    // Tread blocks round the tyre.
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        // The blocks are centred 9 inside the rim with a radius of 7, so they stop 2 short of it:
        // on the front wheel of radius 70 they reach 68. Their size is fixed, while the hub scales
        // with the wheel.
        a.circle(centre.x + (radius - 9) * std::cos(angle), centre.y + (radius - 9) * std::sin(angle), 7)
            .fillPlain(shade(kTyre, 0.35));
    }
    a.circle(centre.x, centre.y, radius * 0.5).fill(kHub);
    a.circle(centre.x, centre.y, radius * 0.18).fill(kWhite);
}

// Each centre serves both as the bone's joint and as the middle of the drawing, so a turning wheel
// does not wobble. The heights equal the radii passed to tractorWheel, 115 and 70, so both wheels
// stand on y = 0.
constexpr Pt kBackWheel = {-90, 115}, kFrontWheel = {200, 70};

void hull(Art& a) {
    a.blob({{-300, 200}, {-250, 110}, {0, 90}, {250, 110}, {320, 210}, {0, 200}}).fill(kHull);
    a.box(-40, 160, 460, 18, 9).fill(kWhite);  // a white stripe along the side
}

void waves(Art& a) {
    std::vector<Pt> crest = {{-330, 20}, {-330, 120}};
    // Nine points 82.5 apart span x = -330 to 330. Even ones are troughs at 105 and odd ones
    // crests at 135, so the wave has four crests and ends in a trough at either side.
    for (int i = 0; i <= 8; ++i) crest.push_back({-330 + i * 82.5, i % 2 ? 135.0 : 105.0});
    crest.push_back({330, 20});
    a.blob(crest).fill(kWave);
    a.curve({{-260, 60}, {-200, 75}, {-140, 60}}, 5);
    a.curve({{120, 55}, {180, 70}, {240, 55}}, 5);
}

void mainSail(Art& a) {
    // The straight edge at x = -10 runs along the mast's left side and the fore sail's at x = 15
    // along its right. Each sail's bone has its joint at the foot of that edge, so the sail swings
    // from the mast.
    a.blob({{-10, 230}, {-10, 560}, {-120, 420}, {-230, 235}}).fill(kWhite);
    a.line({{-40, 300}, {-140, 260}}, 5);
}

void foreSail(Art& a) {
    a.blob({{15, 230}, {15, 520}, {120, 400}, {215, 240}}).fill(kSailRed);
}

}  // namespace

PictureDesc makeTractor(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 3;
    p.tip = "tractor";
    p.eyeSkeleton = false;
    // The wheels hang from the root rather than from the body, so the body's own motion does not
    // carry them along.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {60, 190}, Motion::Body},
               {"chimney", "body", {200, 260}, Motion::Feeler},
               {"light", "body", {280, 220}, Motion::Eyes},
               {"wheel_b", "root", kBackWheel, Motion::Wheel},
               {"wheel_f", "root", kFrontWheel, Motion::Wheel}};
    // The wheels come last and cover the body's lower edge, with the big back wheel in front.
    p.pieces = {
        {"pic_chimney", "chimney", chimney},
        {"pic_cab", "body", tractorCab},
        {"pic_body", "body", tractorBody},
        {"pic_light", "light", [](Art& a) { a.ellipse(282, 222, 16, 22).fill(kLight); }},
        {"pic_wheel_f", "wheel_f", [](Art& a) { tractorWheel(a, kFrontWheel, 70); }},
        {"pic_wheel_b", "wheel_b", [](Art& a) { tractorWheel(a, kBackWheel, 115); }},
    };
    // Between them the steps name all six pieces, the light included, so untouchedPieces returns
    // an empty list and no "noclear" entry is written.
    p.steps = {{"pic_body", "pic_cab"}, {"pic_chimney", "pic_light"}, {"pic_wheel_b", "pic_wheel_f"}};
    p.percent = {55, 45, 55};
    p.eyes = "pic_light";
    p.placementFile = true;
    p.demonstration = true;
    p.jingle = {"C4", "C4", "G4", "G4", "A4", "G4"};
    p.jingleStep = 0.17;
    return p;
}

PictureDesc makeSailboat(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 4;
    p.fee = 1;
    p.tip = "sailboat";
    p.free = false;
    p.eyeSkeleton = false;
    // The sails, flag and lamp are children of the boat and move with it, while the waves hang
    // from the root and do not. The flag's joint is stored relative to the boat, 580 - 150 = 430
    // up.
    p.bones = {{"root", "", {0, 0}},
               {"waves", "root", {0, 80}},
               {"boat", "root", {0, 150}, Motion::Body},
               {"sail_main", "boat", {-10, 230}, Motion::Feeler},
               {"sail_fore", "boat", {15, 230}, Motion::Feeler, -1},
               {"flag", "boat", {0, 580}, Motion::Tail},
               {"lamp", "boat", {200, 150}, Motion::Eyes}};
    // The waves are last so that they cover the bottom of the hull, which dips to y = 90, below
    // the troughs at 105.
    p.pieces = {
        {"pic_mast", "boat", [](Art& a) { a.box(2, 400, 22, 370, 8).fill(kMast); }},
        {"pic_sail_main", "sail_main", mainSail},
        {"pic_sail_fore", "sail_fore", foreSail},
        {"pic_flag", "flag",
         [](Art& a) { a.blob({{5, 600}, {90, 615}, {80, 580}, {100, 550}, {5, 560}}).fill(kHub); }},
        {"pic_hull", "boat", hull},
        {"pic_lamp", "lamp", [](Art& a) { a.circle(200, 150, 20).fill(kLight); }},
        {"pic_waves", "waves", waves},
    };
    // The mast and both sails form one step with a view fitted round all three. Every piece
    // belongs to a step here too, so there is no "noclear" entry.
    p.steps = {{"pic_hull"}, {"pic_mast", "pic_sail_main", "pic_sail_fore"}, {"pic_flag", "pic_lamp"}, {"pic_waves"}};
    p.percent = {55, 50, 45, 50};
    p.eyes = "pic_lamp";
    p.demonstration = true;
    p.jingle = {"G4", "D5", "G5", "F#5", "D5", "B4", "G5"};
    p.jingleStep = 0.15;
    return p;
}

}  // namespace content::follow
