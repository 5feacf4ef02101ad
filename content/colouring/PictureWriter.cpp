// Turns a ColouringPicture into the three files the colouring scene loads:
// - the outline "gaming/frameN.png": the regions inked bottom first, each one erasing the lines of
//   the regions it covers before its own edge is drawn (so stacking looks like stacking), then the
//   details;
// - the sheet "gaming/frameN_list.plist": one white shape per region, "frameN_i.png", cut to the
//   region's visible box;
// - the configuration "gaming/frameN.json": a skeleton whose default skin holds one attachment per
//   region, then the outline last, each at its centre (skeleton origin at the picture's bottom
//   centre, y up), so region position - outline position is where the region sits on the outline.
#include <cairo.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/colouring/ColouringPicture.h"
#include "content/colouring/Shapes.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"
#include "content/common/SpriteSheet.h"

namespace content {
namespace {

void clipTo(Canvas& canvas, const ColouringRegion& region) {
    if (!region.clip) return;
    cairo_new_path(canvas.cr());
    region.clip(canvas);
    cairo_clip(canvas.cr());
}

void drawOutline(Canvas& outline, const ColouringPicture& picture) {
    cairo_t* cr = outline.cr();
    for (const ColouringRegion& region : picture.regions) {
        cairo_save(cr);
        clipTo(outline, region);
        cairo_new_path(cr);
        region.shape(outline);
        if (!region.clip) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill_preserve(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        useInk(outline);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    useInk(outline);
    if (picture.details) picture.details(outline);
}

// The region's white shape cut to its visible box. The caller destroys the surface.
CutRegion cutToShape(const ColouringRegion& region, const std::string& name) {
    Canvas mask(kPictureWidth, kPictureHeight);
    clipTo(mask, region);
    cairo_new_path(mask.cr());
    region.shape(mask);
    cairo_set_source_rgb(mask.cr(), 1, 1, 1);
    cairo_fill(mask.cr());
    PixelBox box;
    if (!visibleBox(mask.surface(), box)) throw std::runtime_error("colouring: " + name + " is empty");
    CutRegion cut{box.x, box.y, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height)};
    cairo_t* cr = cairo_create(cut.surface);
    cairo_set_source_surface(cr, mask.surface(), -box.x, -box.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return cut;
}

JsonObject attachment(double x, double y, int width, int height) {
    JsonObject a;
    a.set("x", x).set("y", y).set("width", width).set("height", height);
    return a;
}

}  // namespace

void writeColouringFiles(Pack& pack, int number, cairo_surface_t* outline, const std::vector<CutRegion>& regions) {
    const std::string name = "frame" + std::to_string(number);
    if (regions.empty()) throw std::runtime_error("colouring: " + name + " has no regions");

    JsonArray slots;
    JsonObject skin;
    SpriteSheet sheet;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string piece = name + "_" + std::to_string(i + 1);
        const CutRegion& region = regions[i];
        sheet.add(piece + ".png", region.surface);
        const int width = cairo_image_surface_get_width(region.surface);
        const int height = cairo_image_surface_get_height(region.surface);
        const double x = region.x + width / 2.0 - kPictureWidth / 2.0;
        const double y = kPictureHeight - (region.y + height / 2.0);
        slots.add(JsonObject().set("name", piece).set("bone", "root").set("attachment", piece));
        skin.set(piece, JsonObject().set(piece, attachment(x, y, width, height)));
    }
    slots.add(JsonObject().set("name", name).set("bone", "root").set("attachment", name));
    skin.set(name,
             JsonObject().set(name, attachment(0, kPictureHeight / 2.0, kPictureWidth, kPictureHeight)));

    JsonObject skeleton;
    skeleton.set(
        "skeleton",
        JsonObject().set("spine", "3.8.99").set("width", kPictureWidth).set("height", kPictureHeight));
    skeleton.set("bones", JsonArray().add(JsonObject().set("name", "root")));
    skeleton.set("slots", slots);
    skeleton.set("skins", JsonObject().set("default", skin));

    pack.writePng("gaming/" + name + ".png", outline);
    sheet.write(pack, "gaming/" + name + "_list.plist");
    pack.writeJson("gaming/" + name + ".json", skeleton.text());
}

void writeColouringPicture(Pack& pack, int number, const ColouringPicture& picture) {
    std::vector<CutRegion> regions;
    for (std::size_t i = 0; i < picture.regions.size(); ++i)
        regions.push_back(cutToShape(picture.regions[i], "frame" + std::to_string(number) + "_" + std::to_string(i + 1)));
    Canvas outline(kPictureWidth, kPictureHeight);
    drawOutline(outline, picture);
    writeColouringFiles(pack, number, outline.surface(), regions);
    for (const CutRegion& region : regions) cairo_surface_destroy(region.surface);
}

}  // namespace content
