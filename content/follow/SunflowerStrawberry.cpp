// Two more garden characters: a smiling sunflower in a flower pot, swaying its leaves, and a
// strawberry on little legs.
#include <cmath>

#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Leaves and stems stay a yellowish green, well apart from the green of the pens.
const Rgb kStem = Rgb::hex(0x9CCB6A);
const Rgb kPetal = Rgb::hex(0xFFC928);
const Rgb kPetalDark = Rgb::hex(0xF5A623);
const Rgb kSeeds = Rgb::hex(0xA8703F);
const Rgb kPot = Rgb::hex(0xE07B4F);
const Rgb kCheek = Rgb::hex(0xF7A6A0);
const Rgb kBerry = Rgb::hex(0xF0444F);
const Rgb kLimbs = Rgb::hex(0x8A5632);

// petals and flowerFace take their centre from here, but the smile, the cheeks, the eyes and the
// "petals" joint repeat it as plain numbers. Moving the flower means changing those too.
constexpr double kFlowerX = 0, kFlowerY = 450;

// The petals are centred 118 from the middle, beyond the face's radius of 92, and the face is
// stacked over their inner ends. Each ellipse is turned by its own angle so that it points
// outwards. With twelve petals the two colours still alternate where the ring closes.
void petals(Art& a) {
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 30.0, rad = angle * M_PI / 180.0;
        a.ellipse(kFlowerX + 118 * std::cos(rad), kFlowerY + 118 * std::sin(rad), 54, 26, angle)
            .fill(i % 2 ? kPetal : kPetalDark);
    }
}

void flowerFace(Art& a) {
    a.circle(kFlowerX, kFlowerY, 92).fill(kSeeds);
    a.circle(kFlowerX, kFlowerY, 78).fill(tint(kSeeds, 0.45));  // a rim of seeds round a paler face
    a.smile({-30, 425}, {30, 425}, 18);
    a.ellipse(-58, 430, 14, 9).fillPlain(kCheek);
    a.ellipse(58, 430, 14, 9).fillPlain(kCheek);
}

// Both ends are hidden by pieces stacked in front: the lower one by the pot's rim, the upper one
// by the lowest petal, centred at y = 450 - 118 = 332.
void stem(Art& a) { a.tube({{0, 150}, {-10, 250}, {0, 350}}, 30, kStem); }

// A leaf growing upright out of the stem from `base`; the picture leans it out to its side.
void leaf(Art& a, Pt base, double side) {
    // Mirrors x by `side` but leaves y alone: at(40, 40) is (45, 270) for the right leaf, based at
    // (5, 230), and (-45, 280) for the left one, based at (-5, 240).
    const auto at = [&](double x, double y) { return Pt{base.x + side * x, base.y + y}; };
    a.blob({at(4, -5), at(40, 40), at(44, 110), at(14, 170), at(-18, 95)}).fill(kStem);
    a.curve({at(6, 10), at(20, 80), at(16, 150)}, 5);
}

void pot(Art& a) {
    a.polygon({{-105, 160}, {105, 160}, {80, 8}, {-80, 8}}).fill(kPot);
    // The rim is 240 wide against the pot's 210 and is painted over its top edge, so it overhangs
    // by 15 on either side.
    a.box(0, 165, 240, 50, 14).fill(tint(kPot, 0.2));
    a.box(0, 80, 120, 26, 13).fill(kWhite);  // a white band round the pot
}

const std::vector<Pt> kBerryShape = {{0, 70}, {-100, 150}, {-150, 290}, {-120, 400}, {0, 430},
                                     {120, 400}, {150, 290}, {100, 150}};

void berry(Art& a) {
    // The seeds are laid on a plain grid and the clip trims those at the edge. The outline follows
    // once the clip has ended, so its full width shows and no seed covers it.
    a.blob(kBerryShape).fill(kBerry);
    a.blob(kBerryShape).clipToPath();
    for (int row = 0; row < 4; ++row) {
        const double y = 160 + row * 65, shift = row % 2 ? 0 : 27;  // seeds set in staggered rows
        for (double x = -125; x <= 125; x += 55) {
            // Keeps seeds off the eyes, smile and cheeks. The rows are at y = 160, 225, 290 and
            // 355, so the middle two are tested: the row at 225 keeps just the seed at x = -125,
            // and the row at 290 just the one at 122.
            const bool onFace = std::fabs(x + shift) < 100 && y > 200 && y < 340;
            if (!onFace) a.ellipse(x + shift, y, 7, 11).fill(kWhite);
        }
    }
    a.restore();
    a.blob(kBerryShape).outline();
    a.smile({-34, 235}, {34, 235}, 20);
    a.ellipse(-72, 245, 16, 10).fillPlain(kCheek);
    a.ellipse(72, 245, 16, 10).fillPlain(kCheek);
}

void berryTop(Art& a) {
    for (double angle : {-60.0, -25.0, 10.0, 45.0, 80.0}) {
        // Angles are measured from straight up, hence the added 90. The leaves sit on a flattened
        // ring, 70 wide and 28 high from its centre, and point along the same angle: 10 becomes
        // 100 degrees, at about (-12, 458).
        const double rad = (angle + 90) * M_PI / 180.0;
        a.ellipse(70 * std::cos(rad), 430 + 28 * std::sin(rad), 48, 20, angle + 90).fill(kStem);
    }
    a.tube({{0, 440}, {10, 500}}, 16, kStem);
}

// `side` mirrors the shoulder and elbow but not `hand`, so the caller passes the hand's x already
// signed. The shoulder is the arm bone's joint.
void berryArm(Art& a, double side, Pt hand) {
    a.tube({{side * 140, 270}, {side * 195, 250}, hand}, 16, kLimbs);
    a.circle(hand.x, hand.y, 20).fill(kWhite);
}

void berryLeg(Art& a, double x) {
    a.tube({{x, 100}, {x, 36}}, 16, kLimbs);
    // The foot is shifted by 12 to the right for either leg, so both feet point the same way.
    a.ellipse(x + 12, 26, 36, 18).fill(kWhite);
}

}  // namespace

PictureDesc makeSunflower(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 3;
    p.tip = "sunflower";
    p.bones = {{"root", "", {0, 0}},
               {"pot", "root", {0, 90}},
               {"stem", "pot", {0, 160}, Motion::Body},
               // The leaves sway (a wave's big turn would swing one down across the pot).
               {"leaf_l", "stem", {-5, 240}, Motion::Feeler},
               {"leaf_r", "stem", {5, 230}, Motion::Feeler, -1},
               {"head", "stem", {0, 350}, Motion::Head},
               {"petals", "head", {0, 450}, Motion::Feeler},
               {"eyes", "head", {0, 475}, Motion::Eyes}};
    // A leaf's base point appears as its bone's joint, as the turning point and as the base given
    // to leaf, and its angle appears twice. Change the copies together, or the leaf comes away
    // from the stem.
    p.pieces = {
        {"pic_stem", "stem", stem},
        // The leaves stand out from the stem at a slant: each is cut upright and turned into place.
        {"pic_leaf_l", "leaf_l", turnedAbout({-5, 240}, 40, [](Art& a) { leaf(a, {-5, 240}, -1); }), 40},
        {"pic_leaf_r", "leaf_r", turnedAbout({5, 230}, -45, [](Art& a) { leaf(a, {5, 230}, 1); }), -45},
        {"pic_pot", "pot", pot},
        {"pic_petals", "petals", petals, 0, true},
        {"pic_face", "head", flowerFace},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-34, 475, 18, 23, 0.05);
             a.eye(34, 475, 18, 23, -0.05);
         }},
    };
    // The steps need not follow the stacking: the face is drawn first although it lies in front of
    // the petals. "pic_eyes" belongs to no step and so is listed under "noclear".
    p.steps = {{"pic_face"}, {"pic_petals"}, {"pic_stem", "pic_leaf_l", "pic_leaf_r"}, {"pic_pot"}};
    p.percent = {55, 50, 45, 55};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_face";
    p.demonstration = true;
    p.jingle = {"G4", "C5", "E5", "G5", "E5", "C6"};
    p.jingleStep = 0.16;
    return p;
}

PictureDesc makeStrawberry(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 3;
    p.order = 4;
    p.fee = 1;
    p.tip = "strawberry";
    p.free = false;
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 250}, Motion::Body},
               {"top", "body", {0, 430}, Motion::Feeler},
               {"eyes", "body", {0, 300}, Motion::Eyes},
               {"arm_l", "body", {-140, 270}, Motion::Arm, -1},
               {"arm_r", "body", {140, 270}, Motion::WaveArm},
               {"leg_l", "body", {-50, 100}, Motion::LegA},
               {"leg_r", "body", {50, 100}, Motion::LegB}};
    // Legs and arms come first, so the berry covers the shoulders; the leaves and the eyes go on
    // top of it.
    p.pieces = {
        {"pic_leg_l", "leg_l", [](Art& a) { berryLeg(a, -50); }},
        {"pic_leg_r", "leg_r", [](Art& a) { berryLeg(a, 50); }},
        {"pic_arm_l", "arm_l", [](Art& a) { berryArm(a, -1, {-215, 190}); }},
        {"pic_arm_r", "arm_r", [](Art& a) { berryArm(a, 1, {215, 190}); }},
        {"pic_body", "body", berry},
        {"pic_top", "top", berryTop},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(-40, 305, 20, 26, 0.05);
             a.eye(40, 305, 20, 26, -0.05);
         }},
    };
    // Paired limbs share a step, so its view is fitted round the left and the right one together.
    p.steps = {{"pic_body"}, {"pic_top"}, {"pic_arm_l", "pic_arm_r"}, {"pic_leg_l", "pic_leg_r"}};
    p.percent = {55, 45, 45, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_body";
    p.demonstration = true;
    p.jingle = {"C5", "E5", "G5", "A5", "G5", "E5", "C6"};
    p.jingleStep = 0.12;
    return p;
}

}  // namespace content::follow
