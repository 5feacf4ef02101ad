// The description of one guided-drawing picture as its author writes it: the character's bones, its
// pieces (back to front, each painted in character coordinates), how the drawing is split into steps,
// and the few options of its skin step file. Everything else (page, atlas, skeleton, layout, preview)
// is derived from this by the writers in this folder.
//
// Character coordinates: origin on the ground between the feet, x right, y up, one unit = one page
// pixel. A character stands about 560 to 640 units tall, the height the game's views are made for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/follow/Art.h"

namespace content::follow {

// What a bone does in the stock animations (walk, jump, wave, idle, blink).
enum class Motion {
    None,
    Body,  // bobs while walking, squashes and stretches when jumping, breathes when idle
    Head,  // nods and tilts
    Tail,  // wags
    LegA,  // swings forward while LegB swings back
    LegB,
    Arm,       // swings while walking
    WaveArm,   // the arm that waves hello
    Wing,      // a wing seen from the side: flaps up and down
    WingPair,  // one of a pair of wings seen from the front: flaps by folding towards the body
    Ear,       // twitches and flops
    Eyes,      // blinks
    Wheel,     // turns
    Feeler,    // antennae, stalks, fins: wobble
};

struct BoneDesc {
    std::string name;
    std::string parent;  // empty for the root
    Pt joint;            // where the bone turns, in character coordinates
    Motion motion = Motion::None;
    double sign = 1;  // mirrors the motion (e.g. the left wing of a pair, or an arm on the left)
};

struct PieceDesc {
    std::string name;  // contains "pic": the step engine stacks only such layout nodes
    std::string bone;
    std::function<void(Art&)> paint;  // in character coordinates, as the piece sits in the setup pose
    // Counter-clockwise degrees at which the piece sits in the setup pose: its region is cut in that
    // turned frame, so the page holds it upright and the skeleton and skin layout turn it into place.
    double rotation = 0;
    // Stored turned 90 degrees clockwise on the page (such a region is cut square).
    bool storedTurned = false;
};

struct PictureDesc {
    int id = 0;     // the picture's number n: files "spine" + n
    int type = 1;   // its group, 1 ... 5
    int order = 1;  // place inside its group
    int fee = 0;
    std::string tip;   // short tag for the host's events
    bool free = true;  // in the shipped unlock list

    std::vector<BoneDesc> bones;    // parents first; the first is the root
    std::vector<PieceDesc> pieces;  // back to front
    std::vector<std::vector<std::string>> steps;
    std::vector<int> percent;  // per step

    // The piece that blinks in "act0" (its bone has Motion::Eyes) and the piece it sits on: the eyes
    // show in a step's introduction when that piece is drawn in the step.
    std::string eyes;
    std::string eyesHost;
    bool eyeSkeleton = true;  // false writes "haseye": 0
    bool headLeft = false;    // the artwork faces left
    bool placementFile = false;
    bool demonstration = false;  // the first step has the looping "add1_1" demonstration

    std::vector<std::string> jingle;  // note names of the picture's sound
    double jingleStep = 0.16;
};

// The skeleton regions that go with every piece a step draws but are not pieces of the step
// engine (their names hold no "pic"): its line art, drawn above it and never coloured; its white
// shape, under it, so uncoloured parts stay white; and on the first step's pieces the
// demonstration's hint.
std::string lineArtName(const std::string& piece);
std::string underlayName(const std::string& piece);
std::string hintName(const std::string& piece);

// The pictures of a content version, in catalogue order (id 1 first).
std::vector<PictureDesc> allPictures(const std::string& contentVersion);

// One builder per character (Pets.cpp, Water.cpp, Garden.cpp, Forest.cpp, Vehicles.cpp and the
// files named after the later characters).
PictureDesc makeCat(int id);
PictureDesc makeDog(int id);
PictureDesc makeFish(int id);
PictureDesc makeDuck(int id);
PictureDesc makeSnail(int id);
PictureDesc makeButterfly(int id);
PictureDesc makeBear(int id);
PictureDesc makeBird(int id);
PictureDesc makeBunny(int id);
PictureDesc makeCar(int id);
PictureDesc makeBus(int id);
PictureDesc makeHamster(int id);
PictureDesc makeParrot(int id);
PictureDesc makeCrab(int id);
PictureDesc makeWhale(int id);
PictureDesc makeSunflower(int id);
PictureDesc makeStrawberry(int id);
PictureDesc makeFox(int id);
PictureDesc makeOwl(int id);
PictureDesc makeTractor(int id);
PictureDesc makeSailboat(int id);
PictureDesc makeTurtle(int id);
PictureDesc makeUnicorn(int id);
PictureDesc makeOctopus(int id);
PictureDesc makeSubmarine(int id);
PictureDesc makeCupcake(int id);
PictureDesc makeMushroomHouse(int id);
PictureDesc makeDragon(int id);
PictureDesc makeRocket(int id);
PictureDesc makeHelicopter(int id);
PictureDesc makeIceCreamVan(int id);

}  // namespace content::follow
