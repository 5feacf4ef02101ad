// The app icon: a sheet of paper on a sunny tile with a smiling round character drawn on it and
// the crayon that drew it. Drawn on a 256-unit square and scaled, with outlines kept at least one
// pixel wide so the smallest sizes still read.
#include "content/desktop/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/common/Canvas.h"
#include "content/common/Pack.h"

namespace content {

namespace {

constexpr double kUnits = 256.0;

void drawIcon(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double scale = canvas.width() / kUnits;
    cairo_scale(cr, scale, scale);
    const double line = std::max(6.0, 1.0 / scale);  // in units
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    canvas.roundedRect(8, 8, 240, 240, 48);
    canvas.fillAndOutline(Rgb::hex(0xffc83d), line);

    // The sheet, a little turned.
    cairo_save(cr);
    cairo_translate(cr, 120, 132);
    cairo_rotate(cr, -0.12);
    canvas.roundedRect(-78, -86, 156, 172, 14);
    canvas.fillAndOutline(Rgb::hex(0xffffff), line);
    cairo_restore(cr);

    // The character on it: a round face with two eyes and a smile.
    canvas.ellipse(118, 126, 52, 50);
    canvas.fillAndOutline(Rgb::hex(0x5ec8f2), line);
    for (double eyeX : {98.0, 138.0}) {
        canvas.ellipse(eyeX, 116, 8, 10);
        canvas.fillAndOutline(Rgb::hex(0x2b2b2b), 0);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 118, 134, 24, 0.2, M_PI - 0.2);
    cairo_set_source_rgb(cr, 0.17, 0.17, 0.17);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);

    // The crayon, lying across the corner.
    cairo_save(cr);
    cairo_translate(cr, 196, 186);
    cairo_rotate(cr, -0.8);
    canvas.roundedRect(-18, -58, 36, 96, 8);
    canvas.fillAndOutline(Rgb::hex(0xf2545b), line);
    cairo_move_to(cr, -18, -58);
    cairo_line_to(cr, 0, -88);
    cairo_line_to(cr, 18, -58);
    cairo_close_path(cr);
    canvas.fillAndOutline(Rgb::hex(0xf7c6a3), line);
    cairo_restore(cr);
}

}  // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::vector<std::string> writeAppIcons(const std::string& dir) {
    Pack icons(dir, "");
    for (int size : appIconSizes()) {
        Canvas canvas(size, size);
        drawIcon(canvas);
        const std::string side = std::to_string(size);
        icons.writePng("hicolor/" + side + "x" + side + "/apps/" + kAppIconName + ".png", canvas.surface());
    }
    return icons.files();
}

}  // namespace content
