// The drawing tools: the crayon of the pen column (body + a white part the layout tints with the
// pen's colour), the paint pot of the colouring swatches (likewise), the eraser button, and the
// two soft round stamps strokes are made of.
#include <cmath>
#include <cstdint>

#include "content/common/Pack.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

// The crayon's outline, tip on the left: a cone and a long body with a rounded back end.
void crayonTip(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 6, 28);
    cairo_line_to(cr, 40, 12);
    cairo_line_to(cr, 40, 44);
    cairo_close_path(cr);
}
void crayonBody(cairo_t* cr, double x0, double x1) {
    roundedRect(cr, x0, 10, x1 - x0, 36, x1 > 150 ? 10 : 2);
}

void pen(cairo_t* cr) {
    // Neutral crayon under the colour part: only the paper wrapper shows through it.
    crayonTip(cr);
    fillOutline(cr, Rgb::hex(0xd8d8d8), 5.0);
    crayonBody(cr, 38, 154);
    fillOutline(cr, Rgb::hex(0xd8d8d8), 5.0);
    crayonBody(cr, 70, 126);
    fillOutline(cr, Rgb::hex(0xfffaf0), 4.0);
    for (double x : {84.0, 112.0}) {
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x, 42);
    }
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    ellipse(cr, 98, 28, 7, 7);
    fillOnly(cr, Rgb::hex(0xffd23f));
}

// White where the pen's colour goes, light grey for its shaded underside, ink for the outline
// (the tint leaves ink dark). The wrapper stays clear so the body's paper shows.
void penColour(cairo_t* cr) {
    auto part = [&](const std::function<void()>& path) {
        path();
        fillOutline(cr, {1, 1, 1}, 5.0);
        cairo_save(cr);
        path();
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 36, 160, 20);
        fillOnly(cr, Rgb::hex(0xc8c8c8));
        cairo_rectangle(cr, 44, 15, 100, 5);
        fillOnly(cr, {1, 1, 1});
        cairo_restore(cr);
        path();
        cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
        cairo_set_line_width(cr, 5.0);
        cairo_stroke(cr);
    };
    part([&] { crayonTip(cr); });
    part([&] { crayonBody(cr, 38, 70); });
    part([&] { crayonBody(cr, 126, 154); });
}

void jar(cairo_t* cr) { roundedRect(cr, 16, 34, 64, 56, 14); }

void swatch(cairo_t* cr) {
    jar(cr);
    fillOutline(cr, Rgb::hex(0xeef6ff), 5.0);
    roundedRect(cr, 10, 24, 76, 16, 8);
    fillOutline(cr, Rgb::hex(0xb5bcc8), 5.0);
}

// The paint: it fills the jar to a wavy surface, drips over the rim and carries a shine. Clear
// everywhere else so the jar's glass and rim show.
void swatchColour(cairo_t* cr) {
    cairo_save(cr);
    jar(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 0, 52);
    cairo_curve_to(cr, 30, 42, 50, 60, 96, 48);
    cairo_line_to(cr, 96, 96);
    cairo_line_to(cr, 0, 96);
    cairo_close_path(cr);
    fillOnly(cr, {1, 1, 1});
    cairo_restore(cr);
    jar(cr);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
    // A drip over the rim, in front of it.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 56, 26);
    cairo_line_to(cr, 72, 26);
    cairo_line_to(cr, 72, 50);
    cairo_arc(cr, 64, 50, 8, 0, M_PI);
    cairo_close_path(cr);
    fillOutline(cr, {1, 1, 1}, 4.0);
    roundedRect(cr, 24, 60, 8, 20, 4);
    fillOnly(cr, Rgb::hex(0xf2f2f2));
    roundedRect(cr, 22, 80, 52, 6, 3);
    fillOnly(cr, Rgb::hex(0xc8c8c8));
}

void eraserIcon(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 10, 16);
    cairo_line_to(cr, 74, 10);
    cairo_line_to(cr, 74, 46);
    cairo_line_to(cr, 10, 42);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xff9ec0), 5.0);
    roundedRect(cr, 70, 8, 84, 40, 10);
    fillOutline(cr, Rgb::hex(0x5ec8ff), 5.0);
    gloss(cr, 40, 20, 22, 4, 0.55);
    for (double x : {96.0, 120.0}) {
        cairo_move_to(cr, x, 12);
        cairo_line_to(cr, x, 44);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
}

// White disc whose alpha is 1 inside `core` (a fraction of the radius) and falls smoothly to 0 at
// the rim, so overlapping stamps make a line with a soft, anti-aliased edge.
void softDisc(cairo_surface_t* surface, double core) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const double radius = w / 2.0 - 1.0;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / radius;
            double t = d <= core ? 1.0 : d >= 1.0 ? 0.0 : 1.0 - (d - core) / (1.0 - core);
            t = t * t * (3 - 2 * t);
            const std::uint32_t a = static_cast<std::uint32_t>(std::lround(t * 255));
            row[x] = (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

void writePensAndStamps(Pack& pack) {
    writePicture(pack, ui::kPen, pen);
    writePicture(pack, ui::kPenColour, penColour);
    writePicture(pack, ui::kSwatch, swatch);
    writePicture(pack, ui::kSwatchColour, swatchColour);
    writePicture(pack, ui::kIconErase, eraserIcon);
    writePicture(pack, ui::kNib, [](cairo_t* cr) { softDisc(cairo_get_target(cr), 0.55); });
    writePicture(pack, ui::kEraserStamp, [](cairo_t* cr) { softDisc(cairo_get_target(cr), 0.7); });
}

}  // namespace content::home
