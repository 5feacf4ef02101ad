// The forest group: a bear seen from the front (it waves), a round little bird and a bunny holding
// a carrot.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Paints a bear, a bird and a bunny and describes each one's bones, pieces and drawing steps.
// Paired limbs come from one painter that takes a side or an x position, so both halves stay
// alike. Within a piece the order of painting decides what is hidden, and across pieces the shared
// coordinates make limbs meet the body. White areas wholly inside a shape are simply painted on
// it, while the bird's belly overruns its body and needs a clip.
const Rgb kBearBrown = Rgb::hex(0xA8703F);
const Rgb kEarPink = Rgb::hex(0xF0A7A0);
const Rgb kBirdBlue = Rgb::hex(0x4DA6FF);
const Rgb kBeak = Rgb::hex(0xF9A23B);
const Rgb kCheek = Rgb::hex(0xF7A6A0);

void bearBody(Art& a) {
    a.ellipse(0, 215, 132, 142).fill(kBearBrown);
    a.ellipse(0, 200, 84, 98).fill(kWhite);
}

void bearHead(Art& a) {
    // The ears go first so that the head covers their lower inner part: their centres lie about
    // 130 from the head's, whose radius is 118.
    for (double side : {-1.0, 1.0}) {
        a.circle(side * 88, 500, 44).fill(kBearBrown);
        a.circle(side * 88, 500, 22).fill(kEarPink);
    }
    a.circle(0, 405, 118).fill(kBearBrown);
    a.ellipse(0, 365, 58, 42).fill(kWhite);
    // The nose is filled with kInk itself, so it also stays on the ink layer, where another colour
    // would be erased.
    a.ellipse(0, 385, 22, 15).fill(kInk);
    a.line({{0, 372}, {0, 356}}, 5);
    // The smile dips to 340 in the middle, 12 below its ends, leaving a gap under the line from
    // the nose, which stops at 356.
    a.smile({-26, 352}, {26, 352}, 12);
    a.ellipse(-70, 372, 16, 10).fillPlain(kCheek);
    a.ellipse(70, 372, 16, 10).fillPlain(kCheek);
}

// An arm hanging from the shoulder, `side` -1 left, +1 right, with a white paw pad.
void bearArm(Art& a, double side) {
    // The first point is also the arm bone's position in makeBear, so the arm turns about the
    // shoulder. If one moves, the other must follow.
    a.tube({{side * 100, 300}, {side * 140, 245}, {side * 158, 180}}, 64, kBearBrown);
    a.circle(side * 158, 178, 20).fill(kWhite);
}

void bearLeg(Art& a, double x) {
    a.box(x, 68, 92, 130, 44).fill(kBearBrown);
    a.ellipse(x, 38, 30, 18).fill(kWhite);
}

const std::vector<Pt> kTail = {{-100, 270}, {-215, 345}, {-245, 305}, {-220, 245}, {-100, 215}};

void birdBody(Art& a) {
    a.circle(20, 265, 150).fill(kBirdBlue);
    // The belly reaches x 170 at height 185, where the body ends near 147, so the clip cuts it to
    // the round edge. The outline is redrawn after the restore because the belly's white covers
    // its inner half.
    a.circle(20, 265, 150).clipToPath();
    a.ellipse(70, 185, 100, 85).fill(kWhite);
    a.restore();
    a.circle(20, 265, 150).outline();
    a.ellipse(140, 265, 16, 10).fillPlain(kCheek);
}

void birdCrest(Art& a) {
    // The feathers start inside the body's circle, whose top is at 415, so no gap opens between
    // crest and body.
    a.tube({{0, 400}, {-15, 450}, {-40, 470}}, 22, shade(kBirdBlue, 0.2));
    a.tube({{20, 405}, {25, 460}, {10, 490}}, 22, shade(kBirdBlue, 0.2));
    a.tube({{40, 400}, {60, 445}, {80, 460}}, 22, shade(kBirdBlue, 0.2));
}

void birdLegs(Art& a) {
    for (double x : {-20.0, 60.0}) {
        a.tube({{x, 125}, {x, 22}}, 14, kBeak);
        // The foot is painted after the leg and passes through the leg's lower end at height 22,
        // covering the leg's round cap.
        a.tube({{x - 28, 12}, {x, 22}, {x + 30, 12}}, 12, kBeak);
    }
}

const Rgb kBunnyGrey = Rgb::hex(0xBCC3D1);
const Rgb kCarrot = Rgb::hex(0xF7892B);
const Rgb kLeaf = Rgb::hex(0x6CC04A);

void bunnyEar(Art& a, double side) {
    // Minus side makes the ears lean outwards: the right one turns 10 degrees clockwise and the
    // left one 10 the other way. The pink inside uses the same angle to stay in line.
    a.ellipse(side * 45, 548, 32, 92, -side * 10).fill(kBunnyGrey);
    a.ellipse(side * 45, 540, 15, 66, -side * 10).fill(kEarPink);
}

void bunnyHead(Art& a) {
    a.circle(0, 380, 96).fill(kBunnyGrey);
    // The teeth come before the nose and mouth, which are drawn over their upper edge.
    a.box(0, 328, 34, 26, 6).fill(kWhite);  // the two front teeth
    a.line({{0, 341}, {0, 316}}, 4);
    a.polygon({{-14, 362}, {14, 362}, {0, 346}}).fill(kEarPink);
    // The mouth is two curves meeting at the nose's tip, (0, 346). A single smooth curve through
    // all the points would round off the sharp corner between them.
    a.curve({{-30, 346}, {-14, 338}, {0, 346}}, 5);
    a.curve({{0, 346}, {14, 338}, {30, 346}}, 5);
    a.ellipse(-58, 352, 16, 10).fillPlain(kCheek);
    a.ellipse(58, 352, 16, 10).fillPlain(kCheek);
}

void bunnyBody(Art& a) {
    a.ellipse(0, 185, 112, 128).fill(kBunnyGrey);
    a.ellipse(0, 170, 72, 88).fill(kWhite);
}

void carrot(Art& a) {
    // One value sets both the lean and the place of a leaf: -25, 0 and 25 put the centres at x
    // 150, 165 and 180. The root is painted afterwards and covers their lower ends.
    for (double turn : {-25.0, 0.0, 25.0}) a.ellipse(165 + turn * 0.6, 300, 11, 30, turn).fill(kLeaf);
    a.blob({{140, 275}, {188, 282}, {150, 140}, {132, 132}}).fill(kCarrot);
    a.line({{147, 240}, {164, 236}}, 4);
    a.line({{143, 200}, {158, 197}}, 4);
}

}  // namespace

PictureDesc makeBear(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 1;
    p.tip = "bear";
    p.placementFile = true;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 215}, Motion::Body},
               {"head", "body", {0, 320}, Motion::Head},
               {"eyes", "head", {0, 430}, Motion::Eyes},
               {"arm_l", "body", {-100, 300}, Motion::Arm, -1},
               {"arm_r", "body", {100, 300}, Motion::WaveArm},
               {"leg_l", "body", {-62, 110}, Motion::LegA},
               {"leg_r", "body", {62, 110}, Motion::LegB}};
    p.pieces = {
        {"pic_leg_l", "leg_l", [](Art& a) { bearLeg(a, -62); }},
        {"pic_leg_r", "leg_r", [](Art& a) { bearLeg(a, 62); }},
        {"pic_body", "body", bearBody},
        {"pic_arm_l", "arm_l", [](Art& a) { bearArm(a, -1); }},
        {"pic_arm_r", "arm_r", [](Art& a) { bearArm(a, 1); }},
        {"pic_head", "head", bearHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // A look of 0 centres the pupils sideways only. They still sit 0.12 of 23, about 2.8
             // units, below the middle, as eye() lowers every pupil.
             a.eye(-42, 430, 18, 23, 0.0);
             a.eye(42, 430, 18, 23, 0.0);
         }},
    };
    p.steps = {{"pic_head"}, {"pic_body"}, {"pic_arm_l", "pic_arm_r"}, {"pic_leg_l", "pic_leg_r"}};
    p.percent = {55, 50, 55, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"C4", "E4", "G4", "C5", "G4", "C5"};
    p.jingleStep = 0.2;
    return p;
}

PictureDesc makeBird(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 2;
    p.fee = 1;
    p.tip = "bird";
    p.free = false;
    // The legs hang from the root, so the body can move without carrying the feet along. The beak
    // and legs name no motion and keep the default.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 230}, Motion::Body},
               {"crest", "body", {20, 400}, Motion::Feeler},
               {"tail", "body", {-110, 245}, Motion::Tail},
               {"wing", "body", {-20, 285}, Motion::Wing, -1},
               {"beak", "body", {160, 290}},
               {"legs", "root", {20, 125}},
               {"eyes", "body", {85, 322}, Motion::Eyes}};
    p.pieces = {
        {"pic_crest", "crest", birdCrest},
        {"pic_tail", "tail", [](Art& a) { a.blob(kTail).fill(shade(kBirdBlue, 0.2)); }},
        {"pic_legs", "legs", birdLegs},
        {"pic_body", "body", birdBody},
        {"pic_wing", "wing",
         [](Art& a) {
             a.blob({{-15, 305}, {55, 280}, {40, 215}, {-50, 190}, {-120, 225}}).fill(tint(kBirdBlue, 0.35));
         }},
        {"pic_beak", "beak",
         [](Art& a) {
             a.blob({{158, 312}, {228, 288}, {160, 262}}).fill(kBeak);
         }},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // The second eye is a little smaller and both look right, which suits a bird turned
             // to that side.
             a.eye(60, 325, 19, 24, 0.35);
             a.eye(115, 325, 17, 22, 0.35);
         }},
    };
    p.steps = {{"pic_body", "pic_crest"}, {"pic_wing", "pic_tail"}, {"pic_beak", "pic_legs"}};
    p.percent = {55, 55, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_body";
    p.jingle = {"G5", "B5", "D6", "G6", "D6", "G6"};
    p.jingleStep = 0.1;
    return p;
}

PictureDesc makeBunny(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 3;
    p.fee = 1;
    p.tip = "bunny";
    p.free = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 190}, Motion::Body},
               {"head", "body", {0, 300}, Motion::Head},
               {"ear_l", "head", {-40, 460}, Motion::Ear},
               {"ear_r", "head", {40, 460}, Motion::Ear, -1},
               {"eyes", "head", {0, 400}, Motion::Eyes},
               {"arm_l", "body", {-85, 262}, Motion::Arm, -1},
               {"arm_r", "body", {85, 262}, Motion::WaveArm},
               {"foot_l", "body", {-60, 60}, Motion::LegA},
               {"foot_r", "body", {60, 60}, Motion::LegB}};
    // The carrot has no bone of its own: it uses arm_r, so it follows the waving arm. Its -20
    // turns the cut region only, because the carrot's points are already drawn leaning.
    p.pieces = {
        {"pic_ear_l", "ear_l", [](Art& a) { bunnyEar(a, -1); }},
        {"pic_ear_r", "ear_r", [](Art& a) { bunnyEar(a, 1); }},
        {"pic_foot_l", "foot_l", [](Art& a) { a.ellipse(-62, 30, 58, 28).fill(kBunnyGrey); }},
        {"pic_foot_r", "foot_r", [](Art& a) { a.ellipse(62, 30, 58, 28).fill(kBunnyGrey); }},
        {"pic_body", "body", bunnyBody},
        {"pic_arm_l", "arm_l",
         [](Art& a) {
             a.tube({{-85, 262}, {-118, 220}, {-128, 176}}, 50, kBunnyGrey);
         }},
        // The carrot is held at a slant: its region is cut along it.
        {"pic_carrot", "arm_r", carrot, -20},
        {"pic_arm_r", "arm_r",
         [](Art& a) {
             a.tube({{85, 262}, {118, 235}, {142, 212}}, 50, kBunnyGrey);
         }},
        {"pic_head", "head", bunnyHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-36, 402, 18, 24, 0.1);
             a.eye(36, 402, 18, 24, -0.1);
         }},
    };
    // The carrot shares a step with the arms, and the ears share one with the head. The eyes are
    // in no step and are named separately below.
    p.steps = {{"pic_head", "pic_ear_l", "pic_ear_r"},
               {"pic_body"},
               {"pic_arm_l", "pic_arm_r", "pic_carrot"},
               {"pic_foot_l", "pic_foot_r"}};
    // There is one value per step, so adding or removing a step means changing this list as well.
    p.percent = {50, 50, 55, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.jingle = {"D5", "F#5", "A5", "F#5", "D6"};
    p.jingleStep = 0.14;
    return p;
}

}  // namespace content::follow
