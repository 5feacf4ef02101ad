// The vehicles group: a little red car. It has no eyes, so its skin step file says "haseye": 0 and
// its "act0" flashes the headlight instead.
#include <cmath>

#include "follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kCarRed = Rgb::hex(0xEF4B3F);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kTyre = Rgb::hex(0x585E6B);
const Rgb kLight = Rgb::hex(0xFFE45C);

void carBody(Art& a) {
    auto outlinePath = [&a]() {
        a.blob({{-300, 100},
                {-290, 190},
                {-200, 220},
                {-150, 330},
                {110, 335},
                {190, 225},
                {290, 200},
                {315, 130},
                {300, 70},
                {-280, 62}});
    };
    outlinePath();
    a.fill(kCarRed);
    outlinePath();
    a.clipToPath();
    a.box(0, 140, 700, 30, 8).fill(kWhite);  // a racing stripe along the side
    a.restore();
    outlinePath();
    a.outline();
    a.line({{-10, 205}, {-10, 80}}, 5);  // the door
    a.box(30, 185, 40, 12, 6).fill(kWhite);
    a.box(-298, 92, 34, 40, 12).fill(Rgb::hex(0xF58F85));  // the back light
}

void windows(Art& a) {
    a.blob({{-160, 222}, {-122, 308}, {-30, 312}, {-30, 222}}).fill(kGlass);
    a.blob({{10, 222}, {10, 312}, {92, 308}, {160, 222}}).fill(kGlass);
    a.line({{-110, 240}, {-80, 290}}, 12, kWhite);
    a.line({{40, 240}, {62, 280}}, 12, kWhite);
}

void wheel(Art& a, double x) {
    a.circle(x, 68, 66).fill(kTyre);
    a.circle(x, 68, 32).fill(kWhite);
    for (int i = 0; i < 4; ++i) {
        const double angle = i * M_PI / 2 + M_PI / 4;
        a.circle(x + 18 * std::cos(angle), 68 + 18 * std::sin(angle), 6).fillPlain(kTyre);
    }
}

}  // namespace

PictureDesc makeCar(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 1;
    p.tip = "car";
    p.eyeSkeleton = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 140}, Motion::Body},
               {"light", "body", {300, 160}, Motion::Eyes},
               {"wheel_b", "root", {-175, 68}, Motion::Wheel},
               {"wheel_f", "root", {180, 68}, Motion::Wheel}};
    p.pieces = {
        {"pic_body", "body", carBody},
        {"pic_window", "body", windows},
        {"pic_light", "light", [](Art& a) { a.ellipse(300, 160, 18, 26).fill(kLight); }},
        {"pic_wheel_b", "wheel_b", [](Art& a) { wheel(a, -175); }},
        {"pic_wheel_f", "wheel_f", [](Art& a) { wheel(a, 180); }},
    };
    p.steps = {{"pic_body"}, {"pic_window", "pic_light"}, {"pic_wheel_b", "pic_wheel_f"}};
    p.percent = {55, 50, 55};
    p.eyes = "pic_light";
    p.jingle = {"G4", "G4", "B4", "D5", "G5"};
    p.jingleStep = 0.15;
    return p;
}

}  // namespace content::follow
