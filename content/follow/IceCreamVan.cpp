// An ice-cream van for the vehicles group, with a striped awning over its serving hatch and a big
// cone on its roof. It has no eyes: its "act0" flashes the headlight.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kVanPink = Rgb::hex(0xFF9EC4);
const Rgb kAwning = Rgb::hex(0x4FC3A1);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kWaffle = Rgb::hex(0xE8B26A);
const Rgb kMint = Rgb::hex(0x9BE3C4);
const Rgb kTyre = Rgb::hex(0x585E6B);
const Rgb kLight = Rgb::hex(0xFFE45C);
const Rgb kCherry = Rgb::hex(0xE8383B);

const std::vector<Pt> kVan = {{-290, 100}, {-290, 400}, {180, 400}, {262, 318}, {322, 300}, {332, 100}};

void vanBody(Art& a) {
    a.polygon(kVan).fill(kVanPink);
    a.polygon(kVan).clipToPath();
    a.box(0, 132, 700, 40, 0).fillPlain(kWhite);
    a.restore();
    a.polygon(kVan).outline();
    a.line({{180, 390}, {180, 110}}, 5);  // where the cab begins
    a.box(215, 200, 36, 12, 6).fill(kWhite);
}

void windows(Art& a) {
    a.box(-80, 282, 250, 110, 16).fill(kGlass);  // the serving hatch
    a.line({{-170, 250}, {-140, 300}}, 12, kWhite);
    a.polygon({{196, 380}, {252, 322}, {252, 250}, {196, 250}}).fill(kGlass);  // the cab window
}

// A striped awning with a scalloped edge, over the hatch.
void awning(Art& a) {
    const std::vector<Pt> band = {{-215, 398}, {55, 398}, {70, 348}, {-230, 348}};
    auto shape = [&]() {
        a.polygon(band);
        for (int i = 0; i < 6; ++i) a.circle(-205 + i * 50, 348, 25);
    };
    shape();
    a.fillPlain(kWhite);
    shape();
    a.clipToPath();
    for (int i = 0; i < 6; i += 2) a.box(-205 + i * 50, 360, 50, 120, 0).fillPlain(kAwning);
    a.restore();
    a.polygon(band).outline();
    for (int i = 0; i < 6; ++i) {
        const double cx = -205 + i * 50;
        a.curve({{cx - 25, 348}, {cx, 322}, {cx + 25, 348}});
    }
}

// Upright; the picture leans it back a little about where it stands on the roof.
void cone(Art& a) {
    const std::vector<Pt> waffle = {{-150, 545}, {-40, 545}, {-95, 410}};
    a.polygon(waffle).fill(kWaffle);
    a.polygon(waffle).clipToPath();
    for (double k : {-60.0, -20.0, 20.0, 60.0}) {
        a.line({{-95 + k - 60, 560}, {-95 + k + 60, 420}}, 4);
        a.line({{-95 + k + 60, 560}, {-95 + k - 60, 420}}, 4);
    }
    a.restore();
    a.polygon(waffle).outline();
    a.blob({{-165, 548}, {-150, 600}, {-95, 628}, {-40, 600}, {-25, 548}, {-70, 530}, {-120, 530}})
        .fill(kMint);
    a.circle(-95, 640, 18).fill(kCherry);
    a.box(-95, 418, 76, 34, 10).fill(kAwning);  // the holder it stands in
}

// A wheel with a white hub round its axle.
void wheel(Art& a, double x) {
    a.circle(x, 70, 64).fill(kTyre);
    a.circle(x, 70, 34).fill(kWhite);
    a.circle(x, 70, 10).fill(kTyre);
}

}  // namespace

PictureDesc makeIceCreamVan(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 7;
    p.fee = 1;
    p.tip = "ice_cream_van";
    p.free = false;
    p.eyeSkeleton = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 250}, Motion::Body},
               {"cone", "body", {-95, 405}, Motion::Feeler},
               {"light", "body", {326, 170}, Motion::Eyes},
               {"wheel_b", "root", {-180, 70}, Motion::Wheel},
               {"wheel_f", "root", {230, 70}, Motion::Wheel}};
    p.pieces = {
        // The cone leans back on the roof: its region is cut along it.
        {"pic_cone", "cone", turnedAbout({-95, 405}, 12, cone), 12},
        {"pic_body", "body", vanBody},
        {"pic_window", "body", windows},
        {"pic_awning", "body", awning},
        {"pic_light", "light", [](Art& a) { a.ellipse(326, 170, 14, 24).fill(kLight); }},
        {"pic_wheel_b", "wheel_b", [](Art& a) { wheel(a, -180); }},
        {"pic_wheel_f", "wheel_f", [](Art& a) { wheel(a, 230); }},
    };
    p.steps = {{"pic_body"}, {"pic_window", "pic_awning"}, {"pic_cone"}, {"pic_wheel_b", "pic_wheel_f"}};
    p.percent = {55, 50, 50, 55};
    p.eyes = "pic_light";
    p.demonstration = true;
    p.jingle = {"G5", "E5", "C5", "E5", "G5", "C6", "G5"};
    p.jingleStep = 0.12;
    return p;
}

}  // namespace content::follow
