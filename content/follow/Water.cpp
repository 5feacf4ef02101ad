// The water group: a clownfish and a yellow duckling (whose artwork faces left).
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

const Rgb kFishOrange = Rgb::hex(0xF7882F);
const Rgb kDuckYellow = Rgb::hex(0xFFD93B);
const Rgb kBeakOrange = Rgb::hex(0xF79A2E);
const Rgb kCheek = Rgb::hex(0xF7A6A0);

const std::vector<Pt> kFishBody = {{-200, 300}, {-150, 390}, {0, 432}, {150, 400}, {215, 320},
                                   {210, 265},  {150, 195},  {0, 168}, {-150, 205}};

// The bands are drawn taller than the body and cut to it: the middle one spans y 120 to 480, the
// body about 168 to 432. The last outline() redraws the edge where the bands crossed it.
void fishBody(Art& a) {
    a.blob(kFishBody).fill(kFishOrange);
    a.blob(kFishBody).clipToPath();
    // The three white bands of a clownfish, each outlined.
    a.ellipse(-120, 300, 30, 170, 4).fill(kWhite);
    a.ellipse(20, 300, 36, 180).fill(kWhite);
    a.ellipse(150, 300, 24, 140, -6).fill(kWhite);
    a.restore();
    a.blob(kFishBody).outline();
    a.smile({180, 275}, {208, 282}, 8);
    a.ellipse(175, 300, 14, 9).fillPlain(kCheek);
}

// The white stroke is centred on the path and 18 wide, so the clip leaves its inner 9 as the rim.
// The dark outline has to wait until the clip has ended, or it would lose its outer half too.
void finShape(Art& a, const std::vector<Pt>& shape) {
    a.blob(shape).fill(kFishOrange);
    a.blob(shape).clipToPath();
    a.blob(shape).outline(18, kWhite);  // a white rim along the fin's edge
    a.restore();
    a.blob(shape).outline();
}

const std::vector<Pt> kDuckBody = {{-120, 200}, {-105, 110}, {0, 72},    {120, 90}, {185, 165},
                                   {225, 240},  {165, 225},  {110, 270}, {0, 290},  {-90, 272}};

void duckBody(Art& a) {
    a.blob(kDuckBody).fill(kDuckYellow);
    a.blob(kDuckBody).clipToPath();
    a.ellipse(-20, 120, 85, 48).fill(kWhite);
    a.restore();
    a.blob(kDuckBody).outline();
}

// The tuft is painted first so that the head's circle covers its root at (-70, 470), which is 80
// above a centre with radius 96.
void duckHead(Art& a) {
    a.tube({{-70, 470}, {-60, 505}, {-35, 512}}, 20, kDuckYellow);  // a tuft of down
    a.circle(-70, 390, 96).fill(kDuckYellow);
    a.ellipse(-98, 350, 22, 15).fillPlain(kCheek);
}

// The duckling stands on long legs: everything above them is drawn this much higher.
constexpr double kLegs = 35;

// Wraps a painter so that it can keep coordinates measured without the legs: an eye drawn at y 410
// lands at 445. The returned function holds its own copy of paint, so a temporary may be passed,
// and save() and restore() keep the shift from reaching the next piece.
std::function<void(Art&)> lifted(std::function<void(Art&)> paint) {
    return [paint](Art& a) {
        a.save();
        cairo_translate(a.cr(), 0, kLegs);
        paint(a);
        a.restore();
    };
}

// A duck's leg with a webbed foot pointing left.
void duckLeg(Art& a, double x, Rgb colour) {
    // Legs are painted without lifted(), so the foot stays on the ground and just the top moves
    // with kLegs: the leg runs from y 135 down to 30, where the foot, y 4 to 34, covers its end.
    a.tube({{x, 100 + kLegs}, {x, 30}}, 22, colour);
    a.blob({{x + 18, 10}, {x - 30, 4}, {x - 62, 14}, {x - 40, 34}, {x + 8, 32}}).fill(colour);
}

}  // namespace

PictureDesc makeFish(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 1;
    p.tip = "fish";
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 300}, Motion::Body},
               {"tail", "body", {-195, 300}, Motion::Tail},
               {"fin_top", "body", {-20, 420}, Motion::Feeler},
               {"fin_bottom", "body", {-20, 185}, Motion::Feeler, -1},
               {"fin_side", "body", {20, 285}, Motion::Feeler},
               {"eyes", "body", {115, 335}, Motion::Eyes}};
    // The top and bottom fins and the tail are listed before the body, which hides their roots;
    // the side fin comes after it and lies on top.
    p.pieces = {
        {"pic_fin_top", "fin_top",
         [](Art& a) {
             finShape(a, {{-130, 400}, {-90, 475}, {0, 500}, {60, 470}, {80, 405}});
         }},
        {"pic_fin_bottom", "fin_bottom",
         [](Art& a) {
             finShape(a, {{-80, 195}, {-60, 130}, {0, 112}, {40, 150}, {40, 195}});
         }},
        {"pic_tail", "tail",
         [](Art& a) {
             const std::vector<Pt> fan = {{-185, 300}, {-250, 390}, {-305, 405},
                                          {-280, 300}, {-305, 195}, {-250, 210}};
             a.blob(fan).fill(kFishOrange);
             a.blob(fan).clipToPath();
             // The fan's notch is at x -280 and this ellipse reaches to -270, so the clip leaves a
             // thin strip of white there, wider towards the two tips.
             a.ellipse(-300, 300, 30, 120).fill(kWhite);
             a.restore();
             a.blob(fan).outline();
         }},
        {"pic_body", "body", fishBody},
        {"pic_fin_side", "fin_side",
         [](Art& a) {
             finShape(a, {{5, 295}, {70, 262}, {95, 215}, {45, 225}, {10, 262}});
         }},
        {"pic_eyes", "eyes", [](Art& a) { a.eye(115, 335, 30, 32, 0.3); }},
    };
    p.steps = {{"pic_body"}, {"pic_tail"}, {"pic_fin_top", "pic_fin_bottom", "pic_fin_side"}};
    p.percent = {55, 55, 50};
    p.eyes = "pic_eyes";
    // The fish has no head piece, so the body carries the eyes.
    p.eyesHost = "pic_body";
    p.demonstration = true;
    p.jingle = {"E5", "G5", "B5", "G5", "E6"};
    p.jingleStep = 0.18;
    return p;
}

PictureDesc makeDuck(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 2;
    p.order = 2;
    p.fee = 1;
    p.tip = "duck";
    p.free = false;
    p.headLeft = true;
    // lifted() shifts what is painted but not the bones, so the pivots add kLegs themselves: 410 +
    // 35 for the eyes matches the shifted eye. The root stays on the ground.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 190 + kLegs}, Motion::Body},
               {"head", "body", {-60, 300 + kLegs}, Motion::Head},
               {"beak", "head", {-150, 380 + kLegs}},
               {"eyes", "head", {-105, 410 + kLegs}, Motion::Eyes},
               {"wing", "body", {-5, 235 + kLegs}, Motion::Wing},
               {"leg_far", "body", {20, 95 + kLegs}, Motion::LegB},
               {"leg_near", "body", {-40, 95 + kLegs}, Motion::LegA}};
    const Rgb farLeg = Rgb::hex(0xE08420);
    // The legs come first, so the body hides their tops. A new piece that belongs above the legs
    // needs lifted() like the others.
    p.pieces = {
        {"pic_leg_far", "leg_far", [farLeg](Art& a) { duckLeg(a, 20, farLeg); }},
        {"pic_leg_near", "leg_near", [](Art& a) { duckLeg(a, -40, kBeakOrange); }},
        {"pic_body", "body", lifted(duckBody)},
        {"pic_wing", "wing", lifted([](Art& a) {
             a.blob({{-20, 245}, {60, 258}, {135, 222}, {150, 180}, {95, 170}, {20, 185}})
                 .fill(Rgb::hex(0xF5C518));
         })},
        {"pic_head", "head", lifted(duckHead)},
        {"pic_beak", "beak", lifted([](Art& a) {
             a.blob({{-148, 402}, {-205, 392}, {-232, 370}, {-205, 350}, {-148, 352}}).fill(kBeakOrange);
             a.curve({{-150, 376}, {-190, 372}, {-222, 370}}, 5);
         })},
        {"pic_eyes", "eyes", lifted([](Art& a) { a.eye(-105, 410, 19, 25, -0.35); })},
    };
    p.steps = {{"pic_head", "pic_beak"}, {"pic_body", "pic_wing"}, {"pic_leg_far", "pic_leg_near"}};
    p.percent = {55, 55, 45};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.jingle = {"A4", "A4", "C#5", "E5", "A5"};
    p.jingleStep = 0.13;
    return p;
}

}  // namespace content::follow
