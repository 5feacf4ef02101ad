// Two more forest characters: a fox seen from the side with its face turned to the child and a big
// bushy tail, and a round owl seen from the front.
#include "content/follow/Picture.h"

namespace content::follow {
namespace {

// Each make function here fills a PictureDesc: bones, drawing callbacks attached to those bones,
// and steps that group the pieces. The helpers paint through the Art they are given and keep no
// state between calls. Drawings and bones use the same page coordinates, with y rising from the
// ground, so moving a shape usually means moving its bone too. Bones, pieces and steps are tied
// together by name strings, so a rename has to reach each place that mentions the name.
const Rgb kFoxOrange = Rgb::hex(0xF28A30);
const Rgb kSock = Rgb::hex(0x6B4A3A);
const Rgb kEarDark = Rgb::hex(0x7A4B33);
const Rgb kOwlBrown = Rgb::hex(0xB07A4F);
const Rgb kOwlLight = Rgb::hex(0xE8C9A0);
const Rgb kBeak = Rgb::hex(0xF9A23B);
const Rgb kCheek = Rgb::hex(0xF7A6A0);

// A leg with a dark sock, from the ground up to `top`.
void foxLeg(Art& a, double x, double top, Rgb colour) {
    // The box is placed by its centre, so this one runs from 10 up to top: for 205 the centre is
    // 107.5 and the height 195. The sock spans 10 to 80 and is painted second to cover the lower
    // end.
    a.box(x, top / 2 + 5, 48, top - 10, 24).fill(colour);
    a.box(x, 45, 48, 70, 24).fill(kSock);
}

void foxBody(Art& a) {
    a.ellipse(-10, 225, 170, 88).fill(kFoxOrange);
    a.ellipse(-10, 225, 170, 88).clipToPath();
    // The patch reaches down to 120 while the body ends at 137, so the clip trims it to the belly.
    // The restore comes before the outline, or the clip would still be in force there.
    a.ellipse(40, 160, 110, 40).fill(kWhite);
    a.restore();
    a.ellipse(-10, 225, 170, 88).outline();
}

void foxHead(Art& a) {
    for (double side : {-1.0, 1.0}) {
        // The ear centres come out at 88 and 212, and the side term in the tips leans the ears
        // outward. The head circle is painted afterwards, over their bases.
        const double x = 150 + side * 62;
        a.polygon({{x - 40, 440}, {x + side * 10, 560}, {x + 42, 440}}).fill(kFoxOrange);
        a.polygon({{x - 20, 455}, {x + side * 8, 525}, {x + 22, 455}}).fill(kEarDark);
    }
    a.circle(150, 390, 100).fill(kFoxOrange);
    // The white cheeks meet in a point under the nose.
    a.blob({{55, 378}, {95, 328}, {150, 300}, {205, 328}, {245, 378}, {150, 356}}).fill(kWhite);
    a.ellipse(150, 350, 18, 13).fill(kInk);
    a.curve({{128, 322}, {140, 314}, {150, 324}}, 5);
    a.curve({{150, 324}, {160, 314}, {172, 322}}, 5);
    a.ellipse(90, 362, 14, 9).fillPlain(kCheek);
    a.ellipse(210, 362, 14, 9).fillPlain(kCheek);
}

void foxTail(Art& a) {
    // One point list serves the fill, the clip and the outline, so the edges stay together when
    // the shape changes.
    const std::vector<Pt> tail = {{-160, 250}, {-230, 330}, {-250, 430}, {-210, 500},
                                  {-170, 440}, {-170, 340}, {-130, 270}};
    a.blob(tail).fill(kFoxOrange);
    a.blob(tail).clipToPath();
    a.ellipse(-215, 490, 50, 45).fill(kWhite);  // the white tip
    a.restore();
    a.blob(tail).outline();
}

void owlBody(Art& a) {
    a.polygon({{-120, 420}, {-150, 520}, {-70, 455}}).fill(kOwlBrown);  // ear tufts
    a.polygon({{120, 420}, {150, 520}, {70, 455}}).fill(kOwlBrown);
    a.ellipse(0, 270, 165, 210).fill(kOwlBrown);
    a.ellipse(0, 205, 108, 128).fill(kOwlLight);
    // Little feather marks on the belly, in staggered rows.
    const std::vector<Pt> feathers = {{-60, 240}, {-20, 240}, {20, 240}, {60, 240}, {-40, 185},
                                      {0, 185},   {40, 185},  {-60, 130}, {-20, 130}, {20, 130}, {60, 130}};
    // A mark is a shallow cup, lowest in the middle: (-60, 240) gives (-74, 248), (-60, 236),
    // (-46, 248).
    for (const Pt& f : feathers) a.curve({{f.x - 14, f.y + 8}, {f.x, f.y - 4}, {f.x + 14, f.y + 8}}, 5);
    // The pale discs round the eyes.
    a.circle(-58, 385, 58).fill(kWhite);
    a.circle(58, 385, 58).fill(kWhite);
}

void owlWing(Art& a, double side) {
    // Points are written for the right wing; a side of -1 turns (130, 340) into (-130, 340).
    const auto at = [side](double x, double y) { return Pt{side * x, y}; };
    a.blob({at(130, 340), at(185, 280), at(195, 170), at(160, 95), at(120, 150)}).fill(shade(kOwlBrown, 0.15));
    a.curve({at(150, 270), at(165, 210), at(155, 150)}, 5);
}

void owlFeet(Art& a) {
    for (double x : {-50.0, 50.0}) {
        // Toes 24 wide stand 22 apart, so neighbours overlap slightly and read as one foot.
        for (double toe : {-22.0, 0.0, 22.0}) a.ellipse(x + toe, 40, 12, 26).fill(kBeak);
    }
}

}  // namespace

PictureDesc makeFox(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 4;
    p.tip = "fox";
    // Parents are listed before their children. Diagonal legs share a motion: far back with near
    // front, far front with near back.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {-10, 220}, Motion::Body},
               {"head", "body", {130, 300}, Motion::Head},
               {"eyes", "head", {150, 410}, Motion::Eyes},
               {"tail", "body", {-160, 250}, Motion::Tail},
               {"leg_fb", "body", {-130, 190}, Motion::LegB},
               {"leg_ff", "body", {75, 190}, Motion::LegA},
               {"leg_b", "body", {-85, 190}, Motion::LegA},
               {"leg_f", "body", {120, 190}, Motion::LegB}};
    // The callbacks capture this colour by value because they are stored in the returned
    // description and outlive this local.
    const Rgb far = shade(kFoxOrange, 0.14);
    p.pieces = {
        // The bushy tail sweeps up behind the body at a slant; it is stored turned on the page.
        {"pic_tail", "tail", foxTail, 25, true},
        {"pic_leg_fb", "leg_fb", [far](Art& a) { foxLeg(a, -130, 205, far); }},
        {"pic_leg_ff", "leg_ff", [far](Art& a) { foxLeg(a, 75, 205, far); }},
        {"pic_leg_b", "leg_b", [](Art& a) { foxLeg(a, -85, 205, kFoxOrange); }},
        {"pic_leg_f", "leg_f", [](Art& a) { foxLeg(a, 120, 205, kFoxOrange); }},
        {"pic_body", "body", foxBody},
        {"pic_head", "head", foxHead},
        {"pic_eyes", "eyes",
         [](Art& a) {
             a.eye(115, 410, 18, 24, 0.3);
             a.eye(185, 410, 18, 24, 0.3);
         }},
    };
    // Every piece except the eyes belongs to exactly one step, and percent holds one number per
    // step in the same order.
    p.steps = {{"pic_head"}, {"pic_body", "pic_tail"}, {"pic_leg_b", "pic_leg_f", "pic_leg_fb", "pic_leg_ff"}};
    p.percent = {55, 55, 50};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_head";
    p.demonstration = true;
    p.jingle = {"A4", "C5", "E5", "A5", "E5", "A5"};
    p.jingleStep = 0.14;
    return p;
}

PictureDesc makeOwl(int id) {
    PictureDesc p;
    p.id = id;
    p.type = 4;
    p.order = 5;
    p.fee = 1;
    p.tip = "owl";
    p.free = false;
    // The feet hang from root, so the body's motion does not carry them, while the beak and eyes
    // follow the body.
    p.bones = {{"root", "", {0, 0}},
               {"body", "root", {0, 260}, Motion::Body},
               {"wing_l", "body", {-130, 330}, Motion::WingPair},
               {"wing_r", "body", {130, 330}, Motion::WingPair},
               {"beak", "body", {0, 350}},
               {"eyes", "body", {0, 385}, Motion::Eyes},
               {"feet", "root", {0, 40}}};
    p.pieces = {
        {"pic_wing_l", "wing_l", [](Art& a) { owlWing(a, -1); }},
        {"pic_wing_r", "wing_r", [](Art& a) { owlWing(a, 1); }},
        {"pic_feet", "feet", owlFeet},
        {"pic_body", "body", owlBody},
        {"pic_beak", "beak", [](Art& a) { a.polygon({{-20, 345}, {20, 345}, {0, 300}}).fill(kBeak); }},
        {"pic_eyes", "eyes",
         [](Art& a) {
             // These centres match the white discs in owlBody and the height of the eyes bone, so
             // the three have to move together.
             a.eye(-58, 385, 34, 36, 0.05);
             a.eye(58, 385, 34, 36, -0.05);
         }},
    };
    p.steps = {{"pic_body"}, {"pic_wing_l", "pic_wing_r"}, {"pic_beak", "pic_feet"}};
    p.percent = {55, 50, 40};
    p.eyes = "pic_eyes";
    p.eyesHost = "pic_body";
    p.demonstration = true;
    p.jingle = {"E5", "C5", "E5", "C5", "G4", "C5"};
    p.jingleStep = 0.22;
    return p;
}

}  // namespace content::follow
