// Two more water characters: a crab seen from the front, clacking its claws, its eyes on stalks, and a
// smiling whale seen from the side, blowing a spout.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Paints a crab and a whale piece by piece and describes each as a PictureDesc. The painters work
// in whole-character coordinates, so a bone's position, a piece's art and the art it must meet
// share one set of numbers. The descriptions link by name: a bone names a parent listed before it,
// a piece names its bone, and the steps name pieces. A renamed piece must change in its step too,
// and in eyes or eyesHost where it is used there.
const Rgb kCrabRed = Rgb::hex(0xF25C45);
const Rgb kCrabDark = Rgb::hex(0xD4432F);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kWhaleBlue = Rgb::hex(0x5B8DEF);
const Rgb kSpout = Rgb::hex(0x9ED8FF);

void crabBody(Art& a) {
    const std::vector<Pt> shell = {{-190, 200}, {-150, 300}, {0, 335}, {150, 300},
                                   {190, 200},  {140, 110},  {0, 90},  {-140, 110}};
    a.blob(shell).fill(kCrabRed);
    for (Pt spot : {Pt{-95, 260}, Pt{95, 260}, Pt{0, 295}}) a.circle(spot.x, spot.y, 18).fill(kWhite);
    a.smile({-45, 175}, {45, 175}, 22);
    a.ellipse(-95, 185, 20, 12).fillPlain(kCheek);
    a.ellipse(95, 185, 20, 12).fillPlain(kCheek);
}

// Three thin legs on one side, `side` -1 left, +1 right.
void crabLegs(Art& a, double side) {
    for (int i = 0; i < 3; ++i) {
        const double y = 200 - i * 45;
        // The three legs start at heights 200, 155 and 110, rise 20 to the knee and end 90 below
        // their start, so the lowest foot is at 20. Only x is multiplied by side, which mirrors
        // the legs without flipping them upside down.
        a.tube({{side * 150, y}, {side * (230 + i * 8), y + 20}, {side * (255 + i * 10), y - 90}}, 22, kCrabDark);
    }
}

// A claw on its arm, raised beside the shell; the right one is turned out, held at a slant.
void crabClaw(Art& a, double side) {
    a.tube({{side * 160, 270}, {side * 215, 330}, {side * 225, 390}}, 30, kCrabRed);
    // The claw is painted after the arm so that it covers the arm's round end. The point at (222,
    // 470) cuts in between the two tips and makes the open pincer.
    a.blob({{side * 180, 400}, {side * 170, 470}, {side * 215, 530}, {side * 250, 500},
            {side * 222, 470}, {side * 275, 445}, {side * 270, 400}})
        .fill(kCrabRed);
    a.ellipse(side * 218, 425, 20, 12).fill(kWhite);
}

void crabStalks(Art& a) {
    // The stalks end at height 410 and the eyeballs, centred at 432 with a half height of 26,
    // reach down to 406, so the two pieces overlap.
    a.tube({{-40, 320}, {-50, 380}, {-55, 410}}, 18, kCrabDark);
    a.tube({{40, 320}, {50, 380}, {55, 410}}, 18, kCrabDark);
}

const std::vector<Pt> kWhaleShape = {{-260, 250}, {-200, 360}, {-40, 420}, {150, 410}, {265, 320},
                                     {275, 220},  {210, 140},  {40, 110},  {-150, 140}};

void whaleBody(Art& a) {
    a.blob(kWhaleShape).fill(kWhaleBlue);
    // The outline is the same list of points three times, because fill and clipToPath each use the
    // path up. The belly reaches down to 15, far below the body, and the clip cuts it off there.
    a.blob(kWhaleShape).clipToPath();
    a.ellipse(90, 110, 230, 95).fill(kWhite);
    for (double x : {20.0, 80.0, 140.0}) a.line({{x - 30, 175}, {x + 10, 170}}, 5);  // the throat's grooves
    a.restore();
    // The belly's white covers the inner half of the body's outline, so the outline is drawn again
    // once the clip is gone.
    a.blob(kWhaleShape).outline();
    a.smile({190, 245}, {262, 262}, 22);
    a.ellipse(200, 285, 18, 11).fillPlain(Rgb::hex(0xF7A6A0));
}

void whaleTail(Art& a) {
    a.blob({{-245, 265}, {-320, 330}, {-395, 420}, {-360, 340}, {-410, 250}, {-330, 270}}).fill(kWhaleBlue);
}

void whaleFin(Art& a) {
    a.blob({{30, 230}, {-40, 180}, {-100, 160}, {-60, 215}, {10, 255}}).fill(shade(kWhaleBlue, 0.15));
}

void whaleSpout(Art& a) {
    a.tube({{60, 420}, {60, 500}}, 26, kSpout);
    // Neighbouring drops are 65 apart with radii of 30, so their fills stay separate and only the
    // outlines, reaching 33.5, meet.
    for (Pt drop : {Pt{0, 520}, Pt{60, 545}, Pt{120, 520}}) a.circle(drop.x, drop.y, 30).fill(kSpout);
    a.circle(60, 545, 12).fillPlain(kWhite);
}

}  // namespace

PictureDesc makeCrab(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 3;
    p.tip = "crab";
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 200}, Motion::Body},
               {"legs_l", "body", {-150, 170}, Motion::LegA},
               {"legs_r", "body", {150, 170}, Motion::LegB},
               // Raised claws clack to and fro (a wave's big turn would swing one down across the shell).
               {"claw_l", "body", {-160, 270}, Motion::Feeler},
               {"claw_r", "body", {160, 270}, Motion::Feeler, -1},
               {"stalks", "body", {0, 320}, Motion::Feeler},
               {"eyes", "stalks", {0, 430}, Motion::Eyes}};
    // The right claw's pivot repeats the claw_r bone, and its -20 appears both in the turn and as
    // the piece's rotation, so each pair must change together. The turn is clockwise and carries
    // the claw's tip from (215, 530) to about (301, 496).
    p.pieces = {
        {"pic_legs_l", "legs_l", [](Art& a) { crabLegs(a, -1); }},
        {"pic_legs_r", "legs_r", [](Art& a) { crabLegs(a, 1); }},
        {"pic_stalks", "stalks", crabStalks},
        {"pic_body", "body", crabBody},
        {"pic_claw_l", "claw_l", [](Art& a) { crabClaw(a, -1); }},
        // The right claw is held at a slant: its region is cut along it.
        {"pic_claw_r", "claw_r", turnedAbout({160, 270}, -20, [](Art& a) { crabClaw(a, 1); }), -20},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // Opposite look values turn the pupils towards each other, here by 0.15 of 22, or 3.3
             // units.
             a.eye(-58, 432, 22, 26, 0.15);
             a.eye(58, 432, 22, 26, -0.15);
         }},
    };
    p.steps = {{"pic_body"}, {"pic_claw_l", "pic_claw_r"}, {"pic_legs_l", "pic_legs_r"}, {"pic_stalks"}};
    p.percent = {55, 50, 45, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_stalks";
    p.demonstration = true;
    p.jingle = {"D5", "A4", "D5", "F#5", "A5"};
    p.jingleStep = 0.15;
    return p;
}

PictureDesc makeWhale(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 4;
    p.fee = 1;
    p.tip = "whale";
    // With free off, generateFollowPictures sets no unlock flag for the whale.
    p.free = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 260}, Motion::Body},
               {"tail", "body", {-250, 260}, Motion::Tail},
               {"fin", "body", {20, 235}, Motion::Feeler},
               {"spout", "body", {60, 420}, Motion::Feeler, -1},
               {"eyes", "body", {165, 300}, Motion::Eyes}};
    p.pieces = {
        {"pic_tail", "tail", whaleTail},
        {"pic_spout", "spout", whaleSpout},
        {"pic_body", "body", whaleBody},
        {"pic_fin", "fin", whaleFin},
        {"pic_eyes", "eyes", [](Art& a) { a.eye(165, 305, 20, 24, 0.3); }},
    };
    p.steps = {{"pic_body"}, {"pic_tail", "pic_fin"}, {"pic_spout"}};
    p.percent = {55, 50, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_body";
    p.placementFile = true;
    p.demonstration = true;
    p.jingle = {"C4", "G4", "C5", "E5", "G5"};
    p.jingleStep = 0.22;
    return p;
}

}  // namespace content::follow
