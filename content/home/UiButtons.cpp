// The round buttons: navigation (home, list, back), the tools of the drawing screens (reset, bin,
// camera, zoom, step arrows), yes/no, the play actions and the sound switch. Each is a bright disc
// with a white pictogram outlined in ink, big enough for a small finger.
#include <cmath>

#include "content/common/Pack.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

constexpr double kIconOutline = 3.5;

Rgb white() { return {1, 1, 1}; }
void whiteFill(cairo_t* cr) { fillOutline(cr, white(), kIconOutline); }

// A thick arrow pointing left (dir = -1) or right (dir = 1), centred on (cx, cy).
void arrow(cairo_t* cr, double cx, double cy, double size, int dir) {
    // Only builds the path; the caller must fill it. Multiplying each x offset by dir mirrors the
    // shape without touching the transform. For size 56, h is 28, the shaft reaches 9.52 px either
    // side of the axis, and the head is 25.2 px long with barbs 23.8 px off the axis.
    const double h = size / 2.0, shaft = size * 0.17;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + dir * h, cy);
    cairo_line_to(cr, cx + dir * (h - size * 0.45), cy - h * 0.85);
    cairo_line_to(cr, cx + dir * (h - size * 0.45), cy - shaft);
    cairo_line_to(cr, cx - dir * h, cy - shaft);
    cairo_line_to(cr, cx - dir * h, cy + shaft);
    cairo_line_to(cr, cx + dir * (h - size * 0.45), cy + shaft);
    cairo_line_to(cr, cx + dir * (h - size * 0.45), cy + h * 0.85);
    cairo_close_path(cr);
}

// Strokes one path twice, wide in ink and then narrower in the colour, so the ink shows as an even
// border. Unlike outlinedStroke it takes a colour, because the finished star needs a green tick. A
// width of 13 gives an ink line of 20.
void tick(cairo_t* cr, double cx, double cy, double size, Rgb colour, double width) {
    cairo_move_to(cr, cx - size * 0.42, cy + size * 0.02);
    cairo_line_to(cr, cx - size * 0.12, cy + size * 0.32);
    cairo_line_to(cr, cx + size * 0.45, cy - size * 0.33);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, width + 2 * kIconOutline);
    // The preserving stroke keeps the path for the coloured pass. The plain stroke at the end
    // clears it, so the next shape does not inherit these lines.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A white bar of `width` along the current path, outlined in ink (for crosses, ticks, rings).
void outlinedStroke(cairo_t* cr, double width) {
    // Expects a path already on the context and uses it up. Cap, colour and line width stay set
    // afterwards, so later code has to set its own.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, width + 2 * kIconOutline);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Each diagonal is finished before the next begins, so the second bar lies over the first with its
// ink edges running across the middle.
void cross(cairo_t* cr, double cx, double cy, double size, double width) {
    const double h = size / 2.0;
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    outlinedStroke(cr, width);
    cairo_move_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx - h, cy + h);
    outlinedStroke(cr, width);
}

void house(cairo_t* cr, double s) {
    const double c = s / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c, s * 0.2);
    cairo_line_to(cr, s * 0.8, s * 0.47);
    cairo_line_to(cr, s * 0.72, s * 0.47);
    cairo_line_to(cr, s * 0.72, s * 0.75);
    cairo_line_to(cr, s * 0.28, s * 0.75);
    cairo_line_to(cr, s * 0.28, s * 0.47);
    cairo_line_to(cr, s * 0.2, s * 0.47);
    cairo_close_path(cr);
    whiteFill(cr);
    // The door goes on after the white walls, and its foot at 0.55 + 0.2 = 0.75 meets the bottom
    // of the house.
    roundedRect(cr, c - s * 0.08, s * 0.55, s * 0.16, s * 0.2, s * 0.04);
    fillOutline(cr, Rgb::hex(0xff9f1c), 3.0);
}

void cardsGrid(cairo_t* cr, double s) {
    // Centres a 2 x 2 block: for s = 100 the cells are 22 wide with a gap of 6, so they start at
    // 25 and 53 and end at 75. The same start serves x and y, with the rows lifted by 2.
    const double cell = s * 0.22, gap = s * 0.06, x0 = s / 2 - cell - gap / 2;
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2, an integer division, the row.
        roundedRect(cr, x0 + (i % 2) * (cell + gap), x0 + (i / 2) * (cell + gap) - s * 0.02, cell, cell, s * 0.05);
        whiteFill(cr);
    }
}

void resetArrow(cairo_t* cr, double s) {
    const double c = s / 2, r = s * 0.24;
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen because y points down. The ring runs from -45 degrees at the
    // upper right, through the bottom, to 216 degrees at the upper left, leaving a 99 degree gap
    // at the top for the arrow head.
    cairo_arc(cr, c, c - 1, r, -0.25 * M_PI, 1.2 * M_PI);
    outlinedStroke(cr, s * 0.1);
    // The arrow head at the open end of the ring: its base across the ring, its tip further round.
    const double a = -0.3 * M_PI, tip = a - 0.3 * M_PI, cy = c - 1;
    // For s = 100 the base runs from radius 9 to 39, three times the ring's own width of 10.
    const double inner = r - s * 0.15, outer = r + s * 0.15;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c + inner * std::cos(a), cy + inner * std::sin(a));
    cairo_line_to(cr, c + outer * std::cos(a), cy + outer * std::sin(a));
    cairo_line_to(cr, c + r * std::cos(tip), cy + r * std::sin(tip));
    cairo_close_path(cr);
    whiteFill(cr);
}

// A thick arrow bending over the top and pointing down on the left (undo); mirrored for redo.
void turnArrow(cairo_t* cr, double s, bool forward) {
    cairo_save(cr);
    if (forward) {
        // Translate and flip together map x to s - x, so the picture mirrors within its own
        // square. With s = 100 the arrow tip at x = 33 lands at 67. The flip alone would put
        // everything at negative x, off the picture.
        cairo_translate(cr, s, 0);
        cairo_scale(cr, -1, 1);
    }
    const double cx = s * 0.53, cy = s * 0.56, r = s * 0.2;
    cairo_new_sub_path(cr);
    // Runs anticlockwise from 54 degrees over the top to the leftmost point (cx - r, cy), where
    // the head is then placed pointing down.
    cairo_arc_negative(cr, cx, cy, r, 0.3 * M_PI, -M_PI);
    outlinedStroke(cr, s * 0.11);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r - s * 0.15, cy - s * 0.02);
    cairo_line_to(cr, cx - r + s * 0.15, cy - s * 0.02);
    cairo_line_to(cr, cx - r, cy + s * 0.2);
    cairo_close_path(cr);
    whiteFill(cr);
    cairo_restore(cr);
}

// A white sheet with its corner folded down and a yellow sparkle beside it.
void freshPage(cairo_t* cr, double s) {
    // For s = 100 the sheet spans 28 to 68 across and 22 to 78 down, with its corner cut from (54,
    // 22) to (68, 36). The flap drawn later shares that diagonal, so a change to fold moves both
    // together.
    const double x0 = s * 0.28, y0 = s * 0.22, x1 = s * 0.68, y1 = s * 0.78, fold = s * 0.14;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - fold, y0);
    cairo_line_to(cr, x1, y0 + fold);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
    whiteFill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x1 - fold, y0);
    cairo_line_to(cr, x1 - fold, y0 + fold);
    cairo_line_to(cr, x1, y0 + fold);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xd6e4f0), 3.0);
    star(cr, s * 0.74, s * 0.7, s * 0.13, s * 0.05, 4);
    fillOutline(cr, Rgb::hex(0xffd23f), 3.0);
}

void playTriangle(cairo_t* cr, double s) {
    cairo_new_sub_path(cr);
    // The corners average to (0.5, 0.5), so the triangle balances on the middle of the disc
    // although its box, 0.38 to 0.74, sits to the right.
    cairo_move_to(cr, s * 0.38, s * 0.27);
    cairo_line_to(cr, s * 0.74, s * 0.5);
    cairo_line_to(cr, s * 0.38, s * 0.73);
    cairo_close_path(cr);
    whiteFill(cr);
}

// A pencil lying from the lower left to the upper right, its tip at the lower left.
void pencil(cairo_t* cr, double s) {
    cairo_save(cr);
    // The pencil is drawn lying flat around the origin with its tip at negative x, then turned 45
    // degrees anticlockwise. The tip at (-0.33 s, 0) ends up near (0.27 s, 0.73 s).
    cairo_translate(cr, s * 0.5, s * 0.5);
    cairo_rotate(cr, -M_PI / 4);
    const double half = s * 0.09;
    roundedRect(cr, -s * 0.14, -half, s * 0.42, 2 * half, s * 0.03);
    fillOutline(cr, Rgb::hex(0xffd23f), kIconOutline);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -s * 0.14, -half);
    cairo_line_to(cr, -s * 0.33, 0);
    cairo_line_to(cr, -s * 0.14, half);
    cairo_close_path(cr);
    whiteFill(cr);
    // The lead is a dot painted over the end of the white cone, so it has to come last.
    ellipse(cr, -s * 0.3, 0, s * 0.035, s * 0.035);
    fillOnly(cr, ink());
    cairo_restore(cr);
}

void bin(cairo_t* cr, double s) {
    // Body, lid and handle stack upwards: the lid's lower edge at 0.27 + 0.09 = 0.36 is the body's
    // top, and the handle overlaps the lid by 0.01.
    roundedRect(cr, s * 0.3, s * 0.36, s * 0.4, s * 0.4, s * 0.06);
    whiteFill(cr);
    roundedRect(cr, s * 0.24, s * 0.27, s * 0.52, s * 0.09, s * 0.04);
    whiteFill(cr);
    roundedRect(cr, s * 0.42, s * 0.2, s * 0.16, s * 0.08, s * 0.03);
    whiteFill(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, s * 0.5 + i * s * 0.1, s * 0.45);
        cairo_line_to(cr, s * 0.5 + i * s * 0.1, s * 0.67);
        cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
}

void camera(cairo_t* cr, double s) {
    // The hump is painted first so that the body, starting at 0.33, covers its lower edge at 0.37.
    roundedRect(cr, s * 0.36, s * 0.27, s * 0.2, s * 0.1, s * 0.03);
    whiteFill(cr);
    roundedRect(cr, s * 0.2, s * 0.33, s * 0.6, s * 0.4, s * 0.08);
    whiteFill(cr);
    ellipse(cr, s * 0.5, s * 0.53, s * 0.13, s * 0.13);
    fillOutline(cr, Rgb::hex(0x3aa7ff), 3.5);
    ellipse(cr, s * 0.47, s * 0.5, s * 0.04, s * 0.04);
    fillOnly(cr, white());
    heart(cr, s * 0.7, s * 0.41, s * 0.09);
    fillOnly(cr, Rgb::hex(0xff5a8a));
}

void magnifier(cairo_t* cr, double s, bool plus) {
    // The handle starts just inside the lens, about 0.198 s from its centre against a radius of
    // 0.21 s, so the lens painted afterwards hides its inner end.
    cairo_move_to(cr, s * 0.58, s * 0.58);
    cairo_line_to(cr, s * 0.75, s * 0.75);
    outlinedStroke(cr, s * 0.12);
    ellipse(cr, s * 0.44, s * 0.44, s * 0.21, s * 0.21);
    whiteFill(cr);
    const Rgb sign = Rgb::hex(0x2e86de);
    cairo_set_source_rgb(cr, sign.r, sign.g, sign.b);
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, s * 0.34, s * 0.44);
    cairo_line_to(cr, s * 0.54, s * 0.44);
    // The level bar alone reads as minus. Adding the upright to the same path lets one stroke draw
    // both.
    if (plus) {
        cairo_move_to(cr, s * 0.44, s * 0.34);
        cairo_line_to(cr, s * 0.44, s * 0.54);
    }
    cairo_stroke(cr);
}

void dots(cairo_t* cr, double s, int count) {
    // Indexed by count - 1, so count must be 1 to 3. The {0, 0} entries are padding that the loop
    // never reads, since it stops at count.
    static const double layouts[3][3][2] = {
        {{0.5, 0.5}, {0, 0}, {0, 0}},
        {{0.36, 0.5}, {0.64, 0.5}, {0, 0}},
        {{0.5, 0.34}, {0.34, 0.62}, {0.66, 0.62}},
    };
    for (int i = 0; i < count; ++i) {
        ellipse(cr, s * layouts[count - 1][i][0], s * layouts[count - 1][i][1] - 1, s * 0.11, s * 0.11);
        whiteFill(cr);
    }
}

void speaker(cairo_t* cr, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.2, s * 0.4);
    cairo_line_to(cr, s * 0.32, s * 0.4);
    cairo_line_to(cr, s * 0.48, s * 0.25);
    cairo_line_to(cr, s * 0.48, s * 0.75);
    cairo_line_to(cr, s * 0.32, s * 0.6);
    cairo_line_to(cr, s * 0.2, s * 0.6);
    cairo_close_path(cr);
    whiteFill(cr);
}

void soundWaves(cairo_t* cr, double s) {
    for (int i = 0; i < 2; ++i) {
        cairo_new_sub_path(cr);
        // Both arcs are centred on the speaker's front edge at 0.48 s and open 54 degrees up and
        // down. For s = 100 the radii are 13 and 25.
        cairo_arc(cr, s * 0.48, s * 0.5, s * (0.13 + 0.12 * i), -0.3 * M_PI, 0.3 * M_PI);
        outlinedStroke(cr, s * 0.06);
    }
}

// Export: an arrow rising out of an open tray ("send a copy out").
void exportArrow(cairo_t* cr, double s) {
    // The path stays open at the top, which makes it a tray instead of a box.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.28, s * 0.5);
    cairo_line_to(cr, s * 0.28, s * 0.74);
    cairo_line_to(cr, s * 0.72, s * 0.74);
    cairo_line_to(cr, s * 0.72, s * 0.5);
    outlinedStroke(cr, s * 0.07);
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.42);
    cairo_rotate(cr, -M_PI / 2);  // y grows downwards: the arrow points up
    arrow(cr, 0, 0, s * 0.46, 1);
    // Filled before the restore because arrow() leaves only a path, and the outline should be
    // drawn under the same transform.
    whiteFill(cr);
    cairo_restore(cr);
}

// The photo album: two tilted picture cards (a sun over a hill) with a heart.
void album(cairo_t* cr, double w, double h) {
    // Draws one card around the origin, with the angle in degrees. Its sizes are fixed pixels, so
    // only the positions follow w and h; a larger picture would spread the cards without enlarging
    // them.
    auto card = [&](double cx, double cy, double angle, Rgb back) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle * M_PI / 180.0);
        roundedRect(cr, -48, -40, 96, 80, 12);
        fillOutline(cr, back, 4.5);
        roundedRect(cr, -38, -30, 76, 54, 8);
        fillOutline(cr, Rgb::hex(0xbfe9ff), 3.0);
        cairo_new_sub_path(cr);
        // The hill starts and ends on the photo's side edges at -38 and 38 and closes along its
        // bottom, -30 + 54 = 24.
        cairo_move_to(cr, -38, 16);
        cairo_curve_to(cr, -15, -8, 10, -4, 38, 12);
        cairo_line_to(cr, 38, 24);
        cairo_line_to(cr, -38, 24);
        cairo_close_path(cr);
        fillOutline(cr, Rgb::hex(0x7bd66b), 3.0);
        ellipse(cr, 18, -14, 9, 9);
        fillOutline(cr, Rgb::hex(0xffd23f), 3.0);
        cairo_restore(cr);
    };
    // Painting order sets the depth: the pink card behind, the white one over it, the heart on
    // top.
    card(w * 0.42, h * 0.46, -12, Rgb::hex(0xff8fb1));
    card(w * 0.58, h * 0.54, 8, Rgb::hex(0xffffff));
    heart(cr, w * 0.8, h * 0.78, 34);
    fillOutline(cr, Rgb::hex(0xff4f7b), 4.0);
    gloss(cr, w * 0.77, h * 0.74, 5, 3, 0.7);
}

}  // namespace

void writeButtons(Pack& pack) {
    // Paints the disc first and the icon over it. Icons receive only the width, so pictures sent
    // through here should be square. The inner lambda holds p, colour and icon by reference and is
    // valid only while this call runs.
    auto button = [&](const ui::Picture& p, unsigned colour, const std::function<void(cairo_t*, double)>& icon) {
        writePicture(pack, p, [&](cairo_t* cr) {
            roundButton(cr, p.width, Rgb::hex(colour));
            icon(cr, p.width);
        });
    };
    button(ui::kIconHome, 0xff9f1c, house);
    button(ui::kIconList, 0x9b6bff, cardsGrid);
    // arrow() leaves an unfilled path, so the lambda must follow it with whiteFill.
    button(ui::kIconBackArrow, 0x3aa7ff, [](cairo_t* cr, double s) { arrow(cr, s / 2, s / 2 - 1, s * 0.56, -1); whiteFill(cr); });
    button(ui::kButtonReset, 0x20c9a6, resetArrow);
    button(ui::kIconDelete, 0xff5a5f, bin);
    button(ui::kIconExport, 0x3cc3c8, exportArrow);
    button(ui::kButtonSave, 0xff6fb5, camera);
    button(ui::kButtonBigger, 0x5ec8ff, [](cairo_t* cr, double s) { magnifier(cr, s, true); });
    button(ui::kButtonSmaller, 0x5ec8ff, [](cairo_t* cr, double s) { magnifier(cr, s, false); });
    button(ui::kButtonLast, 0xffb830, [](cairo_t* cr, double s) { arrow(cr, s / 2, s / 2 - 1, s * 0.56, -1); whiteFill(cr); });
    button(ui::kButtonNext, 0xffb830, [](cairo_t* cr, double s) { arrow(cr, s / 2, s / 2 - 1, s * 0.56, 1); whiteFill(cr); });
    button(ui::kButtonConfirm, 0x4ccf5a, [](cairo_t* cr, double s) { tick(cr, s / 2, s / 2, s * 0.5, white(), s * 0.1); });
    button(ui::kButtonCancel, 0xff5a5f, [](cairo_t* cr, double s) { cross(cr, s / 2, s / 2 - 1, s * 0.34, s * 0.1); });
    button(ui::kButtonUndo, 0x9b6bff, [](cairo_t* cr, double s) { turnArrow(cr, s, false); });
    button(ui::kButtonRedo, 0x9b6bff, [](cairo_t* cr, double s) { turnArrow(cr, s, true); });
    button(ui::kButtonNewPage, 0x20c9a6, freshPage);
    button(ui::kButtonPlay, 0x4ccf5a, playTriangle);
    button(ui::kButtonContinue, 0xff8a3d, pencil);
    const unsigned actColours[3] = {0x9b6bff, 0x20c9a6, 0xff8a3d};
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, and i + 1 gives the 1 to 3 dots that the layout table covers.
        button(ui::kButtonAct[i], actColours[i], [i](cairo_t* cr, double s) { dots(cr, s, i + 1); });
    }
    button(ui::kIconSound, 0x4ccf5a, [](cairo_t* cr, double s) {
        speaker(cr, s);
        soundWaves(cr, s);
    });
    button(ui::kIconSoundClose, 0xa0a7b4, [](cairo_t* cr, double s) {
        speaker(cr, s);
        // Both bars go into one path, so all the ink is laid before any red and no ink line
        // crosses the middle, unlike in cross(). It is stroked by hand because outlinedStroke can
        // only paint white.
        cairo_move_to(cr, s * 0.6, s * 0.4);
        cairo_line_to(cr, s * 0.78, s * 0.6);
        cairo_move_to(cr, s * 0.78, s * 0.4);
        cairo_line_to(cr, s * 0.6, s * 0.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
        cairo_set_line_width(cr, s * 0.08 + 2 * kIconOutline);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1.0, 0.3, 0.32);
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
    });
    // "Finished!": a big golden star carrying a green tick.
    writePicture(pack, ui::kButtonDone, [](cairo_t* cr) {
        // This picture bypasses button() since the star replaces the disc. The layers run from the
        // outlined gold star through a paler inner star and the gloss to the tick, which must stay
        // on top.
        const double s = ui::kButtonDone.width;
        star(cr, s / 2, s * 0.53, s * 0.47, s * 0.26, 5);
        fillOutline(cr, Rgb::hex(0xffd23f), 6.0);
        star(cr, s / 2, s * 0.53, s * 0.36, s * 0.2, 5);
        fillOnly(cr, Rgb::hex(0xffe681));
        gloss(cr, s * 0.42, s * 0.33, s * 0.08, s * 0.04, 0.7);
        tick(cr, s / 2, s * 0.56, s * 0.34, Rgb::hex(0x4ccf5a), s * 0.07);
    });
    // The album is 150 x 140 and has no disc, so it needs both dimensions and goes straight to
    // writePicture.
    writePicture(pack, ui::kButtonGallery, [](cairo_t* cr) { album(cr, ui::kButtonGallery.width, ui::kButtonGallery.height); });
}

}  // namespace content::home
