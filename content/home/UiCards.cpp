// The cards of the picture lists: the frame behind every list item (one colour per picture group,
// and one rainbow frame for colouring pictures and saved works), the golden padlock of a locked
// picture, and the five group buttons of the guided-drawing list in their normal and chosen looks.
// The groups are the guided-drawing pictures' own: 1 pets, 2 water, 3 garden, 4 forest, 5 vehicles.
#include <cmath>

#include "content/common/Pack.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

// Group colours, 1 ... 5; the frame of a group and its sort button share them.
const unsigned kGroupColours[ui::kGroupCount] = {0xff9f1c, 0x3aa7ff, 0xff6fb5, 0x4ccf5a, 0xb26bff};

Rgb groupColour(int type) { return Rgb::hex(kGroupColours[type - 1]); }

// A picture card: a thick coloured border, a cream page inside, little dots on the border. The
// preview sits in the lower middle, so the page is kept plain.
void card(cairo_t* cr, double w, double h, Rgb rim, const std::function<Rgb(int)>& dotColour) {
    const double border = 22;
    // A soft shadow under the card.
    roundedRect(cr, 8, 12, w - 14, h - 16, 40);
    fillOnly(cr, {0, 0, 0}, 0.12);
    roundedRect(cr, 4, 4, w - 14, h - 16, 40);
    fillOutline(cr, rim, 5.0);
    roundedRect(cr, 4 + border, 4 + border, w - 14 - 2 * border, h - 16 - 2 * border, 26);
    fillOutline(cr, Rgb::hex(0xfffaf0), 4.0);
    gloss(cr, w * 0.22, 15, w * 0.12, 5, 0.5);
    // Dots along the top and bottom borders.
    const int count = 9;
    for (int i = 0; i < count; ++i) {
        const double x = 4 + 40 + i * (w - 14 - 80) / (count - 1);
        for (double y : {4 + border / 2, h - 12 - border / 2}) {
            ellipse(cr, x, y, 4.5, 4.5);
            fillOnly(cr, dotColour(i), 0.9);
        }
    }
}

void padlock(cairo_t* cr, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 0.4, w * 0.27, M_PI, 2 * M_PI);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 19);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.78, 0.8, 0.85);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    roundedRect(cr, w * 0.1, h * 0.4, w * 0.8, h * 0.55, 14);
    fillOutline(cr, Rgb::hex(0xffc21a), 5.0);
    gloss(cr, w * 0.32, h * 0.5, w * 0.15, h * 0.05, 0.6);
    ellipse(cr, w / 2, h * 0.62, w * 0.09, w * 0.09);
    fillOnly(cr, darker(Rgb::hex(0xffc21a), 0.55));
    roundedRect(cr, w / 2 - w * 0.04, h * 0.63, w * 0.08, h * 0.17, 4);
    fillOnly(cr, darker(Rgb::hex(0xffc21a), 0.55));
}

// The group pictograms, drawn white with an ink outline inside a size x size square.
void paw(cairo_t* cr, double s) {
    ellipse(cr, s * 0.5, s * 0.62, s * 0.17, s * 0.14);
    fillOutline(cr, {1, 1, 1}, 3.5);
    const double toes[4][2] = {{0.3, 0.43}, {0.42, 0.32}, {0.58, 0.32}, {0.7, 0.43}};
    for (const auto& t : toes) {
        ellipse(cr, s * t[0], s * t[1], s * 0.075, s * 0.09);
        fillOutline(cr, {1, 1, 1}, 3.5);
    }
}

void car(cairo_t* cr, double s) {
    roundedRect(cr, s * 0.34, s * 0.3, s * 0.34, s * 0.2, s * 0.07);
    fillOutline(cr, {1, 1, 1}, 3.5);
    roundedRect(cr, s * 0.2, s * 0.42, s * 0.6, s * 0.2, s * 0.08);
    fillOutline(cr, {1, 1, 1}, 3.5);
    roundedRect(cr, s * 0.4, s * 0.34, s * 0.1, s * 0.09, s * 0.02);
    fillOnly(cr, Rgb::hex(0xbfe9ff));
    for (double x : {0.33, 0.67}) {
        ellipse(cr, s * x, s * 0.63, s * 0.085, s * 0.085);
        fillOutline(cr, ink(), 0.0);
        ellipse(cr, s * x, s * 0.63, s * 0.035, s * 0.035);
        fillOnly(cr, {1, 1, 1});
    }
}

void flower(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.5, s * 0.5);
    cairo_line_to(cr, s * 0.5, s * 0.8);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        ellipse(cr, s * 0.5 + std::cos(a) * s * 0.14, s * 0.42 + std::sin(a) * s * 0.14, s * 0.09, s * 0.09);
        fillOutline(cr, {1, 1, 1}, 3.5);
    }
    ellipse(cr, s * 0.5, s * 0.42, s * 0.08, s * 0.08);
    fillOutline(cr, Rgb::hex(0xffd23f), 3.5);
}

void fish(cairo_t* cr, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.62, s * 0.5);
    cairo_line_to(cr, s * 0.82, s * 0.36);
    cairo_line_to(cr, s * 0.82, s * 0.64);
    cairo_close_path(cr);
    fillOutline(cr, {1, 1, 1}, 3.5);
    ellipse(cr, s * 0.45, s * 0.5, s * 0.24, s * 0.17);
    fillOutline(cr, {1, 1, 1}, 3.5);
    ellipse(cr, s * 0.34, s * 0.46, s * 0.035, s * 0.035);
    fillOnly(cr, ink());
}

void tree(cairo_t* cr, double s) {
    roundedRect(cr, s * 0.45, s * 0.5, s * 0.1, s * 0.28, s * 0.03);
    fillOutline(cr, {1, 1, 1}, 3.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.5, s * 0.33, s * 0.15, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.37, s * 0.47, s * 0.13, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.63, s * 0.47, s * 0.13, 0, 2 * M_PI);
    // Outline the three crowns as one shape: ink first, wider, then the white on top.
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 7.0);
    cairo_stroke_preserve(cr);
    fillOnly(cr, {1, 1, 1});
}

void sortButton(cairo_t* cr, int k, bool chosen) {
    const double s = ui::kSortIconSize;
    const Rgb colour = chosen ? groupColour(k) : lighter(groupColour(k), 0.45);
    if (chosen) {
        // A glow ring says "this one".
        star(cr, s / 2, s / 2, s * 0.5, s * 0.42, 12);
        fillOnly(cr, Rgb::hex(0xfff2a8));
    }
    cairo_save(cr);
    cairo_translate(cr, s * 0.08, s * 0.08);
    cairo_scale(cr, 0.84, 0.84);
    roundButton(cr, s, colour);
    static void (*const pictograms[ui::kGroupCount])(cairo_t*, double) = {paw, fish, flower, tree, car};
    pictograms[k - 1](cr, s);
    cairo_restore(cr);
}

}  // namespace

void writeCards(Pack& pack) {
    for (int type = 1; type <= ui::kGroupCount; ++type) {
        const std::string name = ui::groupFrame(type);
        const ui::Picture frame{name.c_str(), ui::kFrameTypeWidth, ui::kFrameTypeHeight};
        writePicture(pack, frame, [&](cairo_t* cr) {
            card(cr, frame.width, frame.height, groupColour(type), [](int) { return Rgb{1, 1, 1}; });
        });
    }
    // The frame of colouring pictures and saved works: sunny yellow with dots of every group colour.
    writePicture(pack, ui::kFrame, [](cairo_t* cr) {
        card(cr, ui::kFrame.width, ui::kFrame.height, Rgb::hex(0xffd23f),
             [](int i) { return groupColour(1 + (i + 1) % ui::kGroupCount); });
    });
    writePicture(pack, ui::kLock, [](cairo_t* cr) { padlock(cr, ui::kLock.width, ui::kLock.height); });
    for (int k = 1; k <= ui::kGroupCount; ++k) {
        for (bool chosen : {false, true}) {
            const std::string name = ui::sortIcon(k, chosen);
            writePicture(pack, {name.c_str(), ui::kSortIconSize, ui::kSortIconSize},
                         [&](cairo_t* cr) { sortButton(cr, k, chosen); });
        }
    }
}

}  // namespace content::home
