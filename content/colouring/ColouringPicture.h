// A colouring picture as its author describes it: the colourable regions as closed paths on one
// canvas, stacked bottom first, and the ink details (faces, rays, whiskers) drawn over them. The
// writer turns it into the outline image, the sheet of white region shapes and the configuration.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "content/common/Canvas.h"

namespace content {

class Pack;

// Every picture is drawn on a canvas of this size (pixels, y down); even sizes keep the region
// sprites on whole pixels when the outline is centred.
constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 680;
// The outline's line width and colour.
constexpr double kInkWidth = 6.0;
const Rgb kInk = Rgb::hex(0x2b2b2b);

// Builds a path on the canvas (no fill, no stroke).
using PathFn = std::function<void(Canvas&)>;

struct ColouringRegion {
    PathFn shape;
    // When set, the region is the part of `shape` inside this path (a stripe on a body). Its ink is
    // the part of its own edge inside the clip; the clip's edge is already inked by the region below.
    PathFn clip;
};

struct ColouringPicture {
    std::string tip;                       // the catalogue's short tag, used in the host's event names
    int order;                             // position in the picture list
    bool free;                             // unlocked from the start
    std::vector<ColouringRegion> regions;  // bottom of the stack first
    // Drawn last, with the ink colour and width set: lines and dots that are not regions.
    std::function<void(Canvas&)> details;
};

// The pictures, one function each (OutdoorPictures.cpp, AnimalPictures.cpp, ThingPictures.cpp,
// CreaturePictures.cpp, VehiclePictures.cpp, FoodPictures.cpp, FantasyPictures.cpp).
ColouringPicture housePicture();
ColouringPicture flowerPicture();
ColouringPicture treePicture();
ColouringPicture fishPicture();
ColouringPicture butterflyPicture();
ColouringPicture catPicture();
ColouringPicture carPicture();
ColouringPicture rocketPicture();
ColouringPicture iceCreamPicture();
ColouringPicture owlPicture();
ColouringPicture turtlePicture();
ColouringPicture snailPicture();
ColouringPicture elephantPicture();
ColouringPicture penguinPicture();
ColouringPicture ladybirdPicture();
ColouringPicture lionPicture();
ColouringPicture trainPicture();
ColouringPicture sailboatPicture();
ColouringPicture balloonPicture();
ColouringPicture tractorPicture();
ColouringPicture planePicture();
ColouringPicture cupcakePicture();
ColouringPicture pizzaPicture();
ColouringPicture fruitBowlPicture();
ColouringPicture cakePicture();
ColouringPicture cactusPicture();
ColouringPicture castlePicture();
ColouringPicture dragonPicture();
ColouringPicture unicornPicture();
ColouringPicture mushroomHousePicture();

// Writes "gaming/frame<n>.png", "gaming/frame<n>_list.plist" (+ page) and "gaming/frame<n>.json".
void writeColouringPicture(Pack& pack, int number, const ColouringPicture& picture);
// A region's white shape (ARGB32) cut to its visible box, and where that box sits on the canvas.
struct CutRegion {
    int x, y;  // top-left, pixels, y down
    cairo_surface_t* surface;
};
// The same files from the outline (kPictureWidth x kPictureHeight) and the regions, bottom of the
// stack first; the caller keeps the surfaces. Used by the line-drawing importer too.
void writeColouringFiles(Pack& pack, int number, cairo_surface_t* outline, const std::vector<CutRegion>& regions);

}  // namespace content
