// Two more pets: a round hamster seen from the front, holding a sunflower seed, and a parrot
// standing on the ground, seen from the side.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Both pets are assembled the same way: helpers paint single parts, and makeHamster and makeParrot
// attach those parts to bones and sort them into steps. The hamster is mirrored about x = 0, so
// several helpers take a side of -1 or 1, whereas the parrot faces right and is drawn once.
// Patterned parts follow a fixed sequence of fill, clip, pattern, restore and outline. Breaking
// that order would let the pattern cover the edge or leave the clip active for later drawing.
const Rgb kFur = Rgb::hex(0xF2B36B);
const Rgb kPink = Rgb::hex(0xF59BB0);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kSeed = Rgb::hex(0x6E5A4E);
const Rgb kParrotRed = Rgb::hex(0xE8413A);
const Rgb kParrotYellow = Rgb::hex(0xFFD23F);
const Rgb kParrotBlue = Rgb::hex(0x3E8EDE);
const Rgb kBeakGrey = Rgb::hex(0xB9BEC9);
const Rgb kLegGrey = Rgb::hex(0x8E94A3);

void hamsterEar(Art& a, double side) {
    // A side of -1 puts the ear at x -92 and 1 puts it at 92; the pink inner circle shares the
    // centre and so needs no offset.
    a.circle(side * 92, 470, 40).fill(kFur);
    a.circle(side * 92, 470, 20).fill(kPink);
}

void hamsterBody(Art& a) {
    a.ellipse(0, 190, 168, 170).fill(kFur);
    a.ellipse(0, 175, 112, 122).fill(kWhite);
}

void hamsterHead(Art& a) {
    a.blob({{-150, 350}, {-120, 455}, {0, 500}, {120, 455}, {150, 350}, {95, 285}, {0, 270}, {-95, 285}})
        .fill(kFur);
    // The stuffed cheeks: white pouches either side of the muzzle.
    a.ellipse(-70, 320, 52, 40).fill(kWhite);
    // The pouches end at x -18 and 18, which leaves a gap of 36 for the nose and mouth between
    // them.
    a.ellipse(70, 320, 52, 40).fill(kWhite);
    a.polygon({{-13, 352}, {13, 352}, {0, 338}}).fill(kPink);
    // The mouth is two short curves that meet at (0, 324), so that point has to change in both.
    a.curve({{-24, 322}, {-12, 314}, {0, 324}}, 5);
    a.curve({{0, 324}, {12, 314}, {24, 322}}, 5);
    a.ellipse(-108, 355, 16, 10).fillPlain(kCheek);
    a.ellipse(108, 355, 16, 10).fillPlain(kCheek);
}

void hamsterPaw(Art& a, double side, double x, double y) {
    // side moves just the shoulder end; x is passed with its sign already applied, as in -1 with
    // -45. The shoulder at 105, 270 matches the paw bones, so the arm turns about its own root.
    a.tube({{side * 105, 270}, {x, y}}, 44, kFur);
    a.circle(x, y, 17).fill(kPink);
}

void seed(Art& a) {
    a.ellipse(0, 215, 30, 56).fill(kSeed);
    a.ellipse(0, 215, 30, 56).clipToPath();
    // At y 165 the seed is about 13.5 wide on either side, but a stripe reaches 15 from the
    // middle, so the clip has to trim its corners.
    for (double x : {-12.0, 12.0}) a.line({{x, 165}, {x, 265}}, 6, kWhite);
    a.restore();
    a.ellipse(0, 215, 30, 56).outline();
}

void parrotBody(Art& a) {
    // The outline is kept in one list because it is used three times; the breast patch relies on
    // the clip to stay inside it.
    const std::vector<Pt> shape = {{-90, 260}, {-40, 390}, {40, 420}, {110, 370},
                                   {100, 240}, {50, 140},  {-20, 120}};
    a.blob(shape).fill(kParrotRed);
    a.blob(shape).clipToPath();
    a.ellipse(60, 230, 44, 90, -15).fill(kParrotYellow);  // a yellow breast
    a.restore();
    a.blob(shape).outline();
}

void parrotHead(Art& a) {
    a.circle(60, 450, 86).fill(kParrotRed);
    a.ellipse(95, 455, 40, 46).fill(kWhite);  // the bare white face around the eye
    a.ellipse(30, 420, 14, 9).fillPlain(kCheek);
    // Three feathers on top.
    for (double x : {20.0, 50.0, 80.0}) a.tube({{x, 525}, {x - 12, 565}}, 18, kParrotRed);
}

void parrotBeak(Art& a) {
    // The beak starts at x 130, inside the head circle that reaches 146, so the two overlap
    // without a gap.
    a.blob({{130, 470}, {175, 478}, {200, 440}, {186, 392}, {168, 418}, {132, 425}}).fill(kBeakGrey);
    a.curve({{134, 440}, {160, 438}, {186, 420}}, 5);
}

void parrotWing(Art& a) {
    // The wing repeats the body's clipping sequence with its own outline; the last curve is a
    // feather line added on top.
    const std::vector<Pt> shape = {{-40, 355}, {40, 345}, {45, 270}, {-10, 175}, {-85, 145}, {-85, 260}};
    a.blob(shape).fill(kParrotBlue);
    a.blob(shape).clipToPath();
    a.ellipse(0, 320, 70, 32, -10).fill(kParrotYellow);  // the yellow band along the top
    a.restore();
    a.blob(shape).outline();
    a.curve({{-60, 235}, {-20, 240}, {20, 265}}, 5);
}

void parrotTail(Art& a) {
    // Long tail feathers pointing down and back.
    a.blob({{-50, 180}, {-35, 150}, {-200, 45}, {-250, 40}, {-225, 80}}).fill(kParrotBlue);
    // The red feathers are painted after the blue ones and cover them where the two overlap near
    // the root.
    a.blob({{-60, 200}, {-75, 170}, {-250, 100}, {-290, 110}, {-250, 145}}).fill(kParrotRed);
}

void parrotLegs(Art& a) {
    for (double x : {-5.0, 45.0}) {
        // The leg ends at (x, 22), which is also the middle point of the foot, so the two tubes
        // join there.
        a.tube({{x, 140}, {x, 22}}, 16, kLegGrey);
        a.tube({{x - 30, 12}, {x, 22}, {x + 30, 12}}, 14, kLegGrey);
    }
}

}  // namespace

PictureDesc makeHamster(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 3;
    p.tip = "hamster";
    // The ears share one motion, and the right one carries an extra -1. The paws differ: the left
    // uses Arm and the right WaveArm.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 180}, Motion::Body},
               {"head", "body", {0, 290}, Motion::Head},
               {"ear_l", "head", {-80, 450}, Motion::Ear},
               {"ear_r", "head", {80, 450}, Motion::Ear, -1},
               {"eyes", "head", {0, 400}, Motion::Eyes},
               {"paw_l", "body", {-105, 270}, Motion::Arm, -1},
               {"paw_r", "body", {105, 270}, Motion::WaveArm},
               {"foot_l", "body", {-70, 50}, Motion::LegA},
               {"foot_r", "body", {70, 50}, Motion::LegB}};
    // The seed belongs to the body bone, so it does not follow either paw when that paw moves. Its
    // -25 appears twice, once to turn the drawing and once for the cut, and the two must agree.
    p.pieces = {
        {"pic_ear_l", "ear_l", [](Art& a) { hamsterEar(a, -1); }},
        {"pic_ear_r", "ear_r", [](Art& a) { hamsterEar(a, 1); }},
        {"pic_foot_l", "foot_l", [](Art& a) { a.ellipse(-75, 28, 52, 26).fill(kFur); }},
        {"pic_foot_r", "foot_r", [](Art& a) { a.ellipse(75, 28, 52, 26).fill(kFur); }},
        {"pic_body", "body", hamsterBody},
        // The seed is held at a slant in both paws: its region is cut along it.
        {"pic_seed", "body", turnedAbout({0, 180}, -25, seed), -25},
        {"pic_paw_l", "paw_l", [](Art& a) { hamsterPaw(a, -1, -45, 190); }},
        {"pic_paw_r", "paw_r", [](Art& a) { hamsterPaw(a, 1, 45, 190); }},
        {"pic_head", "head", hamsterHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-50, 400, 20, 24, 0.1);
             a.eye(50, 400, 20, 24, -0.1);
         }},
    };
    // Every piece but the eyes is named in one step, and the four percent values match the four
    // steps by position.
    p.steps = {{"pic_head", "pic_ear_l", "pic_ear_r"},
               {"pic_body"},
               {"pic_paw_l", "pic_paw_r", "pic_seed"},
               {"pic_foot_l", "pic_foot_r"}};
    p.percent = {50, 50, 50, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"E5", "G5", "E5", "C5", "D5", "G5"};
    p.jingleStep = 0.12;
    return p;
}

PictureDesc makeParrot(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 1;
    p.order = 4;
    p.fee = 1;
    p.tip = "parrot";
    p.free = false;
    // The legs hang from root and stay put while the body moves. The beak has no bone of its own
    // and rides on the head.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 200}, Motion::Body},
               {"head", "body", {50, 380}, Motion::Head},
               {"eyes", "head", {95, 462}, Motion::Eyes},
               {"wing", "body", {-20, 340}, Motion::Wing, -1},
               {"tail", "body", {-45, 170}, Motion::Tail},
               {"legs", "root", {20, 130}}};
    p.pieces = {
        // The tail slants down to the ground: its region is cut along it.
        {"pic_tail", "tail", parrotTail, 30},
        {"pic_legs", "legs", parrotLegs},
        {"pic_body", "body", parrotBody},
        {"pic_wing", "wing", parrotWing},
        {"pic_head", "head", parrotHead},
        {"pic_beak", "head", parrotBeak},
        {"pic_eyes", "eyes", [](Art& a) { a.eye(98, 462, 17, 21, 0.35); }},
    };
    // The beak is a separate piece from the head, which lets it be placed in a later step than the
    // head it sits on.
    p.steps = {{"pic_head", "pic_body"}, {"pic_wing", "pic_tail"}, {"pic_beak", "pic_legs"}};
    p.percent = {55, 55, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.placementFile = true;
    p.demonstration = true;
    p.jingle = {"A5", "C6", "A5", "E6", "C6", "A6"};
    p.jingleStep = 0.1;
    return p;
}

}  // namespace content::follow
