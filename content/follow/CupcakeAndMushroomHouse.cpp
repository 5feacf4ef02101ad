// Two more for the garden group: a cupcake with a face, little arms and feet, and a mushroom
// house with a flower by its door. The house's two round windows light up in its "act0".
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Paints a cupcake and a mushroom house and describes their bones, pieces and drawing steps.
// Shapes with a pattern follow one routine: fill the shape, clip to it, paint the pattern,
// restore, then outline the shape again. In both pictures the steps cover each piece once except
// the one named in eyes, which stands apart from the steps. The cupcake has real eyes on its
// icing, while the house uses its windows in their place.
const Rgb kWrapper = Rgb::hex(0x6EC6F0);
const Rgb kIcing = Rgb::hex(0xFF9CC8);
const Rgb kCherry = Rgb::hex(0xE8383B);
const Rgb kStem = Rgb::hex(0x5FA83F);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kCapRed = Rgb::hex(0xE8483B);
const Rgb kHouseCream = Rgb::hex(0xFFE9B8);
const Rgb kDoor = Rgb::hex(0xB9783F);
const Rgb kStone = Rgb::hex(0x9AA1AE);
const Rgb kWindowLight = Rgb::hex(0xFFE45C);
const Rgb kPetal = Rgb::hex(0xFFB23F);

void wrapper(Art& a) {
    const std::vector<Pt> cup = {{-172, 255}, {172, 255}, {132, 40}, {-132, 40}};
    a.polygon(cup).fill(kWrapper);
    a.polygon(cup).clipToPath();
    for (double x : {-110.0, -30.0, 50.0, 130.0}) {
        // A stripe is 30 wide at the top and 24 at the bottom, to follow the cup's taper. The last
        // one runs to x 146 at the bottom, past the cup's corner at 132, and the clip trims it.
        a.polygon({{x, 255}, {x + 30, 255}, {x + 16, 40}, {x - 8, 40}}).fill(kWhite);
    }
    a.restore();
    a.polygon(cup).outline();
}

void icing(Art& a) {
    // The tiers go from the bottom up, as each one covers the top edge of the one below. The
    // lowest reaches down to 214, so it hangs over the wrapper's rim at 255.
    a.ellipse(0, 292, 212, 78).fill(kIcing);
    a.ellipse(0, 395, 158, 58).fill(kIcing);
    a.ellipse(0, 468, 104, 46).fill(kIcing);
    a.blob({{-46, 498}, {0, 548}, {46, 498}}).fill(kIcing);
    // Sprinkles, white so that a child can colour each one.
    const Pt sprinkles[] = {{-100, 400}, {-40, 420}, {60, 410},   {110, 385},
                            {-60, 475},  {40, 480},  {-150, 338}, {150, 335}};
    double turn = 30;
    for (Pt s : sprinkles) {
        a.ellipse(s.x, s.y, 15, 6, turn).fill(kWhite);
        // The sign flips and the angle grows by 1.3 each time, giving 30, -39, 50.7 and so on, so
        // the sprinkles look scattered yet come out the same on every run.
        turn = -turn * 1.3;
    }
    a.smile({-34, 262}, {34, 262}, 14);
    a.ellipse(-90, 280, 18, 11).fillPlain(kCheek);
    a.ellipse(90, 280, 18, 11).fillPlain(kCheek);
}

void cherry(Art& a) {
    // The stalk is drawn first and starts inside the cherry, which then hides its lower end.
    a.curve({{12, 580}, {22, 615}, {45, 640}}, 9);
    a.circle(8, 566, 36).fill(kCherry);
    a.ellipse(-4, 580, 10, 7, 30).fillPlain(kWhite);
}

void cupcakeArm(Art& a, double side) {
    a.tube({{side * 150, 200}, {side * 205, 160}, {side * 222, 110}}, 34, tint(kWrapper, 0.25));
}

const std::vector<Pt> kCap = {{-290, 330}, {-250, 450}, {-130, 560}, {0, 592}, {130, 560},
                              {250, 450},  {290, 330},  {150, 300},  {0, 294}, {-150, 300}};

void mushroomCap(Art& a) {
    a.blob(kCap).fill(kCapRed);
    // The clip would cut a spot moved close to the cap's edge, and the outline afterwards repairs
    // what such a spot covers.
    a.blob(kCap).clipToPath();
    for (Pt spot : {Pt{-170, 430}, Pt{-40, 520}, Pt{100, 480}, Pt{200, 385}, Pt{-60, 400}})
        a.ellipse(spot.x, spot.y, 40, 32).fill(kWhite);
    a.restore();
    a.blob(kCap).outline();
}

void mushroomStem(Art& a) {
    a.blob({{-150, 10}, {-165, 170}, {-130, 310}, {130, 310}, {165, 170}, {150, 10}}).fill(kHouseCream);
    for (Pt stone : {Pt{-110, 60}, Pt{-125, 150}, Pt{120, 80}, Pt{130, 180}})
        a.ellipse(stone.x, stone.y, 16, 11).fill(kWhite);
}

void door(Art& a) {
    // The radius of 52 is half the door's width, the most that box allows here, so the ends are
    // full half circles. A wider door needs a larger radius to keep that shape.
    a.box(0, 92, 104, 176, 52).fill(kDoor);
    a.box(0, 76, 64, 120, 30).fill(tint(kDoor, 0.35));
    a.circle(26, 92, 8).fillPlain(kInk);
}

void chimney(Art& a) {
    a.box(160, 560, 52, 100, 8).fill(kStone);
    a.box(160, 606, 66, 22, 6).fill(kStone);
    a.box(160, 560, 52, 16, 0).fill(kWhite);  // a white band to colour
}

void flower(Art& a) {
    a.tube({{238, 4}, {240, 120}}, 14, kStem);
    a.ellipse(212, 60, 26, 11, 30).fill(kStem);
    for (int i = 0; i < 5; ++i) {
        const double degrees = 90 + i * 72.0;
        const double rad = degrees * M_PI / 180.0;
        // The same angle places a petal and turns it, so its long side points away from the
        // centre. The first sits at (240, 170) and the second, at 162 degrees, near (217, 153).
        // The white circle comes last to cover their inner ends.
        a.ellipse(240 + 24 * std::cos(rad), 146 + 24 * std::sin(rad), 20, 13, degrees).fill(kPetal);
    }
    a.circle(240, 146, 14).fill(kWhite);
}

}  // namespace

PictureDesc makeCupcake(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 5;
    p.tip = "cupcake";
    // The cherry and the eyes hang from the icing, so they go along when it moves. The arm bones
    // sit exactly on the first points of the arm tubes, so an arm turns about its shoulder.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 150}, Motion::Body},
               {"icing", "body", {0, 260}, Motion::Head},
               {"cherry", "icing", {8, 540}, Motion::Feeler},
               {"eyes", "icing", {0, 315}, Motion::Eyes},
               {"arm_l", "body", {-150, 200}, Motion::Arm, -1},
               {"arm_r", "body", {150, 200}, Motion::WaveArm},
               {"foot_l", "body", {-70, 45}, Motion::LegA},
               {"foot_r", "body", {70, 45}, Motion::LegB}};
    p.pieces = {
        {"pic_foot_l", "foot_l", [](Art& a) { a.ellipse(-72, 26, 54, 26).fill(kIcing); }},
        {"pic_foot_r", "foot_r", [](Art& a) { a.ellipse(72, 26, 54, 26).fill(kIcing); }},
        {"pic_arm_l", "arm_l", [](Art& a) { cupcakeArm(a, -1); }},
        {"pic_arm_r", "arm_r", [](Art& a) { cupcakeArm(a, 1); }},
        {"pic_body", "body", wrapper},
        {"pic_icing", "icing", icing},
        // The cherry sits at a tilt: its region is cut along it.
        {"pic_cherry", "cherry", cherry, -25},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-48, 315, 22, 28, 0.05);
             a.eye(48, 315, 22, 28, -0.05);
         }},
    };
    // The feet and arms share the last step.
    p.steps = {
        {"pic_icing", "pic_cherry"}, {"pic_body"}, {"pic_arm_l", "pic_arm_r", "pic_foot_l", "pic_foot_r"}};
    p.percent = {50, 55, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_icing";
    p.demonstration = true;
    p.jingle = {"F5", "A5", "C6", "A5", "F5", "C6"};
    p.jingleStep = 0.12;
    return p;
}

PictureDesc makeMushroomHouse(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 6;
    p.fee = 1;
    p.tip = "mushroom_house";
    p.free = false;
    p.eyeSkeleton = false;
    // The flower hangs from the root, not the body, so the house's movement leaves it in place.
    // The door is a piece of its own but shares the body bone.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 160}, Motion::Body},
               {"cap", "body", {0, 300}, Motion::Head},
               {"chimney", "cap", {160, 520}, Motion::Feeler},
               {"windows", "body", {0, 232}, Motion::Eyes},
               {"flower", "root", {240, 4}, Motion::Feeler}};
    p.pieces = {
        {"pic_chimney", "chimney", chimney},
        {"pic_body", "body", mushroomStem},
        {"pic_door", "body", door},
        {"pic_windows", "windows",
         [](Art& a) {
             for (double x : {-78.0, 78.0}) {
                 a.circle(x, 232, 36).fill(kWindowLight);
                 // The bars end on the circle at 36. Their round caps add 3, which stays within
                 // the outline's outer edge at 39.5, so nothing sticks out of the window.
                 a.line({{x - 36, 232}, {x + 36, 232}}, 6);
                 a.line({{x, 196}, {x, 268}}, 6);
             }
         }},
        {"pic_cap", "cap", mushroomCap},
        {"pic_flower", "flower", flower},
    };
    p.steps = {{"pic_cap", "pic_chimney"}, {"pic_body", "pic_door"}, {"pic_flower"}};
    p.percent = {55, 50, 50};
    // Naming the windows here gives them the role the eyes have in other pictures. No eyesHost is
    // set, and eyeSkeleton is off.
    p.eyes = "pic_windows";
    p.demonstration = true;
    p.jingle = {"A4", "C5", "E5", "A5", "G5", "E5", "A5"};
    p.jingleStep = 0.14;
    return p;
}

}  // namespace content::follow
