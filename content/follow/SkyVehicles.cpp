// Two vehicles that fly: a rocket standing on its flame and a helicopter. Neither has eyes: the
// rocket's "act0" flashes its round window, the helicopter's its lamp.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kRocketRed = Rgb::hex(0xEF4B3F);
const Rgb kRocketBody = Rgb::hex(0xCFE3F5);
const Rgb kFlameOrange = Rgb::hex(0xFF9A2E);
const Rgb kFlameYellow = Rgb::hex(0xFFE45C);
const Rgb kGlass = Rgb::hex(0xAEE0FB);
const Rgb kSteel = Rgb::hex(0x7F8CA3);
const Rgb kHeliBlue = Rgb::hex(0x3E9BE0);
const Rgb kLamp = Rgb::hex(0xFFE45C);

// The outline runs from the nose tip down the right side and back up the left. rocketBody traces
// it three times, so the fill, the clip and the final outline agree as long as they share these
// points.
const std::vector<Pt> kFuselage = {{0, 520},   {82, 470},  {106, 330},  {92, 175}, {62, 128},
                                   {-62, 128}, {-92, 175}, {-106, 330}, {-82, 470}};

void rocketBody(Art& a) {
    // The bands are drawn 260 wide, more than the body, and the clip trims them to its curved
    // sides. The clip has to end before the outline is drawn, or the outer half of that line would
    // be cut away; drawing it last also keeps the bands from covering it.
    a.blob(kFuselage).fill(kRocketBody);
    a.blob(kFuselage).clipToPath();
    a.box(0, 205, 260, 40, 0).fillPlain(kRocketRed);
    a.box(0, 205, 260, 14, 0).fillPlain(kWhite);
    a.restore();
    a.blob(kFuselage).outline();
    // With y up, the middle point 14 lower makes both seams sag, as if they ran round a cylinder.
    for (double y : {262.0, 440.0}) a.curve({{-96, y}, {0, y - 14}, {96, y}}, 5);
}

void noseCone(Art& a) {
    a.blob({{0, 640}, {48, 570}, {84, 480}, {0, 462}, {-84, 480}, {-48, 570}}).fill(kRocketRed);
    a.circle(0, 632, 14).fill(kFlameYellow);
}

// `side` is -1 for the left fin and 1 for the right, and mirrors the x values. The inner edge lies
// within the fuselage, which is stacked in front and hides the join.
void fin(Art& a, double side) {
    a.blob({{side * 88, 290}, {side * 165, 175}, {side * 178, 80}, {side * 118, 112}, {side * 82, 160}})
        .fill(kRocketRed);
}

// The flame's top at y = 138 reaches 10 above the fuselage's lowest points at 128, so no gap shows
// between them; the body is stacked in front of the overlap.
void flame(Art& a) {
    a.blob({{0, 4}, {-52, 66}, {-58, 138}, {58, 138}, {52, 66}}).fill(kFlameOrange);
    a.blob({{0, 40}, {-28, 84}, {-30, 136}, {30, 136}, {28, 84}}).fill(kFlameYellow);
}

const std::vector<Pt> kCabin = {{-120, 255}, {-92, 362}, {40, 392}, {168, 345},
                                {212, 235},  {150, 150}, {0, 135},  {-110, 170}};

void heliBody(Art& a) {
    // Works as rocketBody does: fill, clip, a stripe wider than the cabin, then the outline over
    // the stripe's ends. The side window comes after the clip has ended and is drawn whole.
    a.blob(kCabin).fill(kHeliBlue);
    a.blob(kCabin).clipToPath();
    a.box(0, 200, 500, 30, 0).fillPlain(kWhite);
    a.restore();
    a.blob(kCabin).outline();
    a.box(-30, 265, 70, 90, 14).fill(kGlass);  // the side window
}

void heliWindow(Art& a) {
    a.blob({{45, 368}, {150, 338}, {192, 255}, {60, 250}}).fill(kGlass);
    a.line({{80, 280}, {110, 330}}, 10, kWhite);
}

void heliTail(Art& a) {
    // The tube starts at x = -95, inside the cabin's left side, and the cabin is stacked over that
    // end.
    a.tube({{-95, 280}, {-240, 305}, {-355, 325}}, 52, kHeliBlue);
    a.polygon({{-380, 320}, {-400, 410}, {-340, 400}, {-335, 330}}).fill(kHeliBlue);
}

// The tail rotor, seen from the side: two blades through a hub.
void tailRotor(Art& a) {
    // The hub has to stay on the "tail_rotor" joint in makeHelicopter, which repeats these
    // numbers; otherwise the blades would swing round a point beside the hub.
    const double cx = -362, cy = 340;
    a.ellipse(cx, cy + 34, 12, 36).fill(kSteel);
    a.ellipse(cx, cy - 34, 12, 36).fill(kSteel);
    a.circle(cx, cy, 14).fill(kLamp);
}

void mainRotor(Art& a) {
    a.box(30, 418, 26, 60, 6).fill(kSteel);
    // The blade and its hub are centred on the "rotor" joint at (30, 456), so moving one means
    // moving the other.
    a.ellipse(30, 456, 280, 17).fill(kSteel);
    a.circle(30, 456, 16).fill(kLamp);
}

void skids(Art& a) {
    a.tube({{-70, 28}, {-62, 150}}, 20, kSteel);
    a.tube({{100, 28}, {108, 150}}, 20, kSteel);
    a.tube({{-160, 22}, {140, 22}, {185, 48}}, 24, kSteel);
}

}  // namespace

PictureDesc makeRocket(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 5;
    p.tip = "rocket";
    p.eyeSkeleton = false;
    // Joints are given in character coordinates, not relative to the parent; skeletonJson
    // subtracts the parent's joint. The flame at y = 132 under the body at 320 is stored as -188.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 320}, Motion::Body},
               {"window", "body", {0, 355}, Motion::Eyes},
               {"flame", "body", {0, 132}, Motion::Feeler},
               {"fin_l", "body", {-90, 220}, Motion::Feeler, -1},
               {"fin_r", "body", {90, 220}, Motion::Feeler}};
    // The list runs from back to front, because skeletonJson adds the slots in this order.
    p.pieces = {
        {"pic_flame", "flame", flame},
        // The fins sweep outwards: their regions are cut along them.
        {"pic_fin_l", "fin_l", [](Art& a) { fin(a, -1); }, -25},
        {"pic_fin_r", "fin_r", [](Art& a) { fin(a, 1); }, 25},
        {"pic_body", "body", rocketBody},
        {"pic_nose", "body", noseCone},
        {"pic_window", "window",
         [](Art& a) {
             a.circle(0, 355, 50).fill(kSteel);
             a.circle(0, 355, 36).fill(kGlass);
             a.line({{-16, 362}, {-4, 378}}, 8, kWhite);
         }},
    };
    // The names must match pieces above, since writeSkinLayout throws for an unknown one, and
    // `percent` needs an entry for each step. "pic_window" is in no step, so untouchedPieces
    // reports it and it is written under "noclear".
    p.steps = {{"pic_body"}, {"pic_nose"}, {"pic_fin_l", "pic_fin_r"}, {"pic_flame"}};
    p.percent = {55, 55, 50, 50};
    p.eyes = "pic_window";
    p.demonstration = true;
    p.jingle = {"C5", "E5", "G5", "C6", "E6", "G6"};
    p.jingleStep = 0.1;
    return p;
}

PictureDesc makeHelicopter(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 5;
    p.order = 6;
    p.fee = 1;
    p.tip = "helicopter";
    p.free = false;
    p.eyeSkeleton = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 260}, Motion::Body},
               {"rotor", "body", {30, 456}, Motion::WingPair},
               {"tail_rotor", "body", {-362, 340}, Motion::Wheel},
               {"lamp", "body", {205, 205}, Motion::Eyes}};
    // The tail and skids come before the cabin so that it covers where they join; the window, lamp
    // and rotor lie over it.
    p.pieces = {
        {"pic_tail", "body", heliTail},
        {"pic_tail_rotor", "tail_rotor", tailRotor},
        {"pic_skids", "body", skids},
        {"pic_body", "body", heliBody},
        {"pic_window", "body", heliWindow},
        {"pic_lamp", "lamp", [](Art& a) { a.ellipse(205, 205, 13, 18).fill(kLamp); }},
        {"pic_rotor", "rotor", mainRotor},
    };
    // The cabin and its window share one step, so that step's view is fitted round both. Only the
    // lamp is left out of the steps, and so goes under "noclear".
    p.steps = {{"pic_body", "pic_window"}, {"pic_tail", "pic_tail_rotor"}, {"pic_rotor"}, {"pic_skids"}};
    p.percent = {55, 50, 50, 50};
    p.eyes = "pic_lamp";
    p.demonstration = true;
    p.jingle = {"D5", "D5", "A5", "D5", "A5", "D6"};
    p.jingleStep = 0.11;
    return p;
}

}  // namespace content::follow
