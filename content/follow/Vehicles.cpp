// The vehicles group: a little red car and a yellow bus. They have no eyes, so their skin step files
// say "haseye": 0 and their "act0" flashes the headlight instead.
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kCarRed = Rgb::hex(0xEF4B3F);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kTyre = Rgb::hex(0x585E6B);
const Rgb kLight = Rgb::hex(0xFFE45C);
const Rgb kBusYellow = Rgb::hex(0xFFC53D);
const Rgb kBusBand = Rgb::hex(0x3E8EDE);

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

void busBody(Art& a) {
    auto outlinePath = [&a]() { a.box(0, 255, 640, 300, 46); };
    outlinePath();
    a.fill(kBusYellow);
    outlinePath();
    a.clipToPath();
    a.box(0, 192, 700, 34, 0).fillPlain(kBusBand);  // a blue band under the windows
    a.box(0, 115, 700, 30, 0).fillPlain(kWhite);    // and a white bumper along the bottom
    a.restore();
    outlinePath();
    a.outline();
    a.box(150, 268, 76, 220, 10).fill(kWhite);  // the door, with its two panes drawn by the window step
    a.line({{150, 160}, {150, 376}}, 5);
}

void busWindows(Art& a) {
    for (double x : {-245.0, -130.0, -15.0}) a.box(x, 332, 92, 92, 16).fill(kGlass);
    a.box(265, 330, 82, 110, 18).fill(kGlass);  // the windscreen
    for (double y : {318.0, 222.0}) a.box(150, y, 56, 78, 8).fill(kGlass);
    a.line({{-270, 314}, {-240, 359}}, 10, kWhite);
    a.line({{245, 312}, {270, 362}}, 10, kWhite);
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

PictureDesc makeBus(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 2;
    p.fee = 1;
    p.tip = "bus";
    // A picture brought by a content update starts locked: the unlock list is the child's own file
    // once anything has been unlocked, so no update can add a flag to it.
    p.free = false;
    p.eyeSkeleton = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 180}, Motion::Body},
               {"light", "body", {300, 152}, Motion::Eyes},
               {"wheel_b", "root", {-200, 68}, Motion::Wheel},
               {"wheel_f", "root", {200, 68}, Motion::Wheel}};
    p.pieces = {
        {"pic_wheel_b", "wheel_b", [](Art& a) { wheel(a, -200); }},
        {"pic_wheel_f", "wheel_f", [](Art& a) { wheel(a, 200); }},
        {"pic_body", "body", busBody},
        {"pic_window", "body", busWindows},
        {"pic_light", "light", [](Art& a) { a.ellipse(300, 152, 16, 20).fill(kLight); }},
    };
    p.steps = {{"pic_body"}, {"pic_window", "pic_light"}, {"pic_wheel_b", "pic_wheel_f"}};
    p.percent = {55, 50, 55};
    p.eyes = "pic_light";
    p.jingle = {"C5", "A4", "F4", "A4", "C5", "F5"};
    p.jingleStep = 0.14;
    return p;
}

}  // namespace content::follow
