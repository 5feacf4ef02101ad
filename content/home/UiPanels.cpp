// The bigger pictures: the home title, the two screen backgrounds, the dialog panel with its exit
// picture, the update window's pictures and loading bar, and the tip label's nine-slice background.
#include <cmath>
#include <cstdint>

#include "content/common/Pack.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

// A small fixed-seed generator: the scattered decorations land in the same places on every run.
class Scatter {
public:
    // The seed must not be zero: the shifts and xors in next() turn a zero state into zero again,
    // so every number would come out as 0.
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    double next() {  // 0 ... 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0x1000000);
    }

private:
    std::uint32_t state_;
};

// Five overlapping circles form one path, with centres and radii as fractions of `size`: at size
// 100 the first bump sits 55 left of the centre with radius 32, so the cloud reaches 87 to the
// left. An `outline` of 0 skips the ink.
void cloud(cairo_t* cr, double cx, double cy, double size, Rgb fill, double outline) {
    const double bumps[5][3] = {{-0.55, 0.1, 0.32}, {-0.22, -0.18, 0.42}, {0.2, -0.12, 0.38},
                                {0.52, 0.1, 0.3}, {0.0, 0.15, 0.36}};
    for (const auto& b : bumps) {
        // Without a new sub-path cairo_arc would draw a line from the end of the last circle to
        // the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + b[0] * size, cy + b[1] * size, b[2] * size, 0, 2 * M_PI);
    }
    // The circles turn the same way, so under the winding rule their overlaps stay filled;
    // even-odd would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (outline > 0) {
        cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
        // Half of a stroke lies inside the path, and the fill below covers it along with the arcs
        // inside the cloud. Doubling the width leaves `outline` showing: 4.5 is stroked 9 wide.
        cairo_set_line_width(cr, outline * 2);
        cairo_stroke_preserve(cr);
    }
    fillOnly(cr, fill);
}

// The text is measured at a trial size of 100, scaled to fit, then placed letter by letter by its
// own advance, because each letter needs its own colour and turn.
void title(cairo_t* cr) {
    const char* letters = "Let's Draw!";
    const unsigned colours[] = {0xff5a5f, 0xff9f1c, 0xffd23f, 0x4ccf5a, 0x3aa7ff, 0x9b6bff};
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t all;
    cairo_text_extents(cr, letters, &all);
    // As big as the picture allows, with room for the outline and the bounce.
    cairo_set_font_size(cr, 100 * (ui::kTitle.width - 40) / all.x_advance);
    cairo_text_extents(cr, letters, &all);
    double x = (ui::kTitle.width - all.x_advance) / 2;
    // Counts letters drawn, not characters, so the space uses up no colour. Lift repeats every two
    // letters and lean every three: the first goes up 6 and leans -0.06, the second goes down 6
    // and stays upright, the third goes up 6 and leans 0.06.
    int colour = 0;
    for (const char* p = letters; *p; ++p) {
        const char glyph[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, glyph, &e);
        if (*p != ' ') {
            // Each letter bounces a little off the line and leans its own way.
            const double lift = (colour % 2 == 0) ? -6 : 6, lean = (colour % 3 - 1) * 0.06;
            cairo_save(cr);
            // The origin moves to the middle of the letter on the baseline so the rotation turns
            // it about that point; starting the text half an advance to the left puts it back in
            // place.
            cairo_translate(cr, x + e.x_advance / 2, 122 + lift);
            cairo_rotate(cr, lean);
            cairo_move_to(cr, -e.x_advance / 2, 0);
            cairo_text_path(cr, glyph);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
            // Widest stroke first, each later layer covering the middle of the one before: half of
            // 16 and half of 7 leave white up to 3.5 outside the letter and ink from there to 8.
            cairo_set_line_width(cr, 16);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 7);
            cairo_stroke_preserve(cr);
            const Rgb c = Rgb::hex(colours[colour % 6]);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_fill(cr);
            cairo_restore(cr);
            ++colour;
        }
        x += e.x_advance;
    }
}

void homeBackground(cairo_t* cr) {
    const double w = ui::kBackgroundHome.width, h = ui::kBackgroundHome.height;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.82, 0.95, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Sun in the top right corner, with rays.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Twelve rays, 30 degrees apart, run from 95 to 135 out from the sun's centre, clear of
        // the disc of radius 78. They collect in one path and are stroked together.
        cairo_move_to(cr, w - 90 + std::cos(a) * 95, 80 + std::sin(a) * 95);
        cairo_line_to(cr, w - 90 + std::cos(a) * 135, 80 + std::sin(a) * 135);
    }
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.3);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    ellipse(cr, w - 90, 80, 78, 78);
    fillOutline(cr, Rgb::hex(0xffd23f), 5.0);
    cloud(cr, 250, 150, 110, {1, 1, 1}, 0);
    cloud(cr, 760, 95, 80, {1, 1, 1}, 0);
    cloud(cr, 1050, 230, 70, {1, 1, 1}, 0);
    // Two rolling hills.
    auto hill = [&](double top, double sway, Rgb colour) {
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, top);
        cairo_curve_to(cr, w * 0.25, top - sway, w * 0.45, top + sway, w * 0.65, top - sway * 0.3);
        cairo_curve_to(cr, w * 0.8, top - sway, w * 0.92, top - sway * 0.2, w, top);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fillOutline(cr, colour, 5.0);
    };
    hill(h - 230, 70, Rgb::hex(0x9be36a));
    hill(h - 130, 50, Rgb::hex(0x6cc94f));
    Scatter scatter(20240611u);
    const unsigned petals[] = {0xff5a8a, 0xffd23f, 0xffffff, 0xb26bff};
    for (int i = 0; i < 16; ++i) {
        // Two numbers are drawn per flower, x before y; one more draw in this loop would shift the
        // flowers after it. y lands between h - 95 and h - 25.
        const double x = 40 + scatter.next() * (w - 80), y = h - 95 + scatter.next() * 70;
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            ellipse(cr, x + std::cos(a) * 9, y + std::sin(a) * 9, 7, 7);
            fillOnly(cr, Rgb::hex(petals[i % 4]));
        }
        ellipse(cr, x, y, 6, 6);
        fillOnly(cr, Rgb::hex(0xff9f1c));
    }
}

void stageBackground(cairo_t* cr) {
    const double w = ui::kBackgroundStage.width, h = ui::kBackgroundStage.height;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.7);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.78, 0.91, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.97, 0.99, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cloud(cr, 330, 120, 90, {1, 1, 1}, 0);
    cloud(cr, 880, 80, 70, {1, 1, 1}, 0);
    // The meadow, a soft wave across the screen; the character stands on it. Its greens are pale
    // enough not to pass for a pen's.
    const double top = h - 250;
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, top + 10);
    cairo_curve_to(cr, w * 0.3, top - 30, w * 0.6, top + 30, w, top - 5);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, top, 0, h);
    cairo_pattern_add_color_stop_rgb(grass, 0, 0.80, 0.94, 0.70);
    cairo_pattern_add_color_stop_rgb(grass, 1, 0.70, 0.88, 0.60);
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
    Scatter scatter(1785u);
    for (int i = 0; i < 26; ++i) {
        // With top at h - 250 the tufts stand from top + 40 down to h - 20, so none reaches the
        // meadow's wavy upper edge.
        const double x = 20 + scatter.next() * (w - 40), y = top + 40 + scatter.next() * (h - top - 60);
        cairo_move_to(cr, x - 6, y);
        cairo_curve_to(cr, x - 4, y - 8, x - 2, y - 12, x - 1, y - 16);
        cairo_move_to(cr, x + 4, y);
        cairo_curve_to(cr, x + 3, y - 7, x + 4, y - 11, x + 7, y - 14);
    }
    cairo_set_source_rgb(cr, 0.60, 0.80, 0.52);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void listBackground(cairo_t* cr) {
    const double w = ui::kBackgroundList.width, h = ui::kBackgroundList.height;
    cairo_set_source_rgb(cr, 1.0, 0.965, 0.88);
    cairo_paint(cr);
    const unsigned colours[] = {0xffc2c9, 0xffe08a, 0xb8ecb0, 0xb5ddff, 0xdcc8ff};
    Scatter scatter(7u);
    for (int row = 0; row < 13; ++row) {
        for (int col = 0; col < 23; ++col) {
            const double x = col * 60 + (row % 2) * 30 + (scatter.next() - 0.5) * 10;
            const double y = row * 60 + (scatter.next() - 0.5) * 10;
            ellipse(cr, x, y, 9, 9);
            // Adding 3 per row keeps nearest neighbours in different colours: row 0, column 5 has
            // colour 0, and the two dots just below it, columns 4 and 5 of row 1, have 2 and 3.
            fillOnly(cr, Rgb::hex(colours[(row * 3 + col) % 5]), 0.7);
        }
    }
    // A strip of grass along the bottom edge ties it to the home screen.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h - 40);
    // Each curve ends at a multiple of w / 24 and bulges 15 above h - 40, as its controls are 20
    // higher. Step 0 starts and ends at x = 0, so its loop falls off the left edge; step 24 ends
    // at w, ready for the line down.
    for (int i = 0; i <= 24; ++i) cairo_curve_to(cr, i * w / 24 - 28, h - 60, i * w / 24 - 10, h - 60, i * w / 24, h - 40);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0x8fdc6a), 4.0);
}

void dialog(cairo_t* cr) {
    const double w = ui::kDialogBackground.width, h = ui::kDialogBackground.height;
    // The shadow has the panel's size but sits 4 further right and 8 further down, so that much
    // shows past the panel drawn over it.
    roundedRect(cr, 10, 14, w - 16, h - 18, 46);
    fillOnly(cr, {0, 0, 0}, 0.15);
    roundedRect(cr, 6, 6, w - 16, h - 18, 46);
    fillOutline(cr, Rgb::hex(0x5ec8ff), 6.0);
    roundedRect(cr, 26, 26, w - 56, h - 58, 30);
    fillOutline(cr, Rgb::hex(0xfffaf0), 4.0);
    gloss(cr, w * 0.2, 16, w * 0.1, 5, 0.5);
    for (double x : {60.0, w - 70.0}) {
        star(cr, x, 16, 14, 7, 5);
        fillOutline(cr, Rgb::hex(0xffd23f), 3.0);
    }
}

void exitDoor(cairo_t* cr) {
    const double h = ui::kIconExit.height;
    roundedRect(cr, 18, 12, 90, h - 24, 10);
    fillOutline(cr, Rgb::hex(0xfff1c9), 5.0);
    // The door swung open towards us.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 24, 16);
    cairo_line_to(cr, 70, 28);
    cairo_line_to(cr, 70, h - 26);
    cairo_line_to(cr, 24, h - 16);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xff9f1c), 5.0);
    ellipse(cr, 60, h / 2, 5, 6);
    fillOnly(cr, ink());
    cairo_new_sub_path(cr);
    const double ax = 95, ay = h / 2;
    cairo_move_to(cr, ax + 70, ay);
    cairo_line_to(cr, ax + 38, ay - 32);
    cairo_line_to(cr, ax + 38, ay - 14);
    cairo_line_to(cr, ax, ay - 14);
    cairo_line_to(cr, ax, ay + 14);
    cairo_line_to(cr, ax + 38, ay + 14);
    cairo_line_to(cr, ax + 38, ay + 32);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0x4ccf5a), 5.0);
}

void downloadCloud(cairo_t* cr) {
    const double w = ui::kIconTipAsk.width, h = ui::kIconTipAsk.height;
    cloud(cr, w / 2, h * 0.5, 98, {1, 1, 1}, 4.5);
    cairo_new_sub_path(cr);
    const double ax = w / 2, top = h * 0.32;
    cairo_move_to(cr, ax - 16, top);
    cairo_line_to(cr, ax + 16, top);
    cairo_line_to(cr, ax + 16, top + 44);
    cairo_line_to(cr, ax + 36, top + 44);
    cairo_line_to(cr, ax, top + 84);
    cairo_line_to(cr, ax - 36, top + 44);
    cairo_line_to(cr, ax - 16, top + 44);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0x4ccf5a), 5.0);
    star(cr, w * 0.82, h * 0.2, 20, 9, 5);
    fillOutline(cr, Rgb::hex(0xffd23f), 3.5);
}

void hourglass(cairo_t* cr) {
    const double s = ui::kIconTipWait.width;
    auto bulb = [&](double y0, double y1) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s * 0.3, y0);
        cairo_line_to(cr, s * 0.7, y0);
        cairo_curve_to(cr, s * 0.7, (y0 + y1) / 2, s * 0.52, (y0 + y1) / 2, s * 0.52, y1);
        cairo_line_to(cr, s * 0.48, y1);
        cairo_curve_to(cr, s * 0.48, (y0 + y1) / 2, s * 0.3, (y0 + y1) / 2, s * 0.3, y0);
        cairo_close_path(cr);
    };
    bulb(s * 0.2, s * 0.5);
    fillOutline(cr, Rgb::hex(0xdff4ff), 4.5);
    cairo_save(cr);
    // These two calls map y to s - y, so the same bulb runs from 0.8 up to 0.5 of the size and
    // meets the first at the neck.
    cairo_translate(cr, 0, s);
    cairo_scale(cr, 1, -1);
    bulb(s * 0.2, s * 0.5);
    cairo_restore(cr);
    fillOutline(cr, Rgb::hex(0xdff4ff), 4.5);
    // Sand: a little left on top, a heap below.
    ellipse(cr, s * 0.5, s * 0.36, s * 0.1, s * 0.05);
    fillOnly(cr, Rgb::hex(0xffb830));
    cairo_move_to(cr, s * 0.34, s * 0.79);
    cairo_curve_to(cr, s * 0.42, s * 0.66, s * 0.58, s * 0.66, s * 0.66, s * 0.79);
    cairo_close_path(cr);
    fillOnly(cr, Rgb::hex(0xffb830));
    // The caps come last and hide the open ends of the glass: they span 0.12 to 0.20 and 0.80 to
    // 0.88 of the size, right where the bulbs end.
    for (double y : {s * 0.12, s * 0.8}) {
        roundedRect(cr, s * 0.22, y, s * 0.56, s * 0.08, s * 0.04);
        fillOutline(cr, Rgb::hex(0xb26bff), 4.5);
    }
}

void loadingBar(cairo_t* cr) {
    const double w = ui::kLoadingBar.width, h = ui::kLoadingBar.height;
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    cairo_save(cr);
    // Keeping the path lets fillOnly below fill the whole bar, while the clip trims the stripes to
    // its round ends.
    cairo_clip_preserve(cr);
    fillOnly(cr, Rgb::hex(0x4ccf5a));
    // Candy stripes.
    for (double x = -h; x < w + h; x += 28) {
        // Each stripe is 12 wide and moves right by h over the bar's height. The loop starts at -h
        // so that the first stripe's top begins at x = 0 and the left end is not bare.
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 12 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    fillOnly(cr, Rgb::hex(0x7be27f));
    roundedRect(cr, 10, 5, w - 20, h * 0.28, h * 0.14);
    fillOnly(cr, {1, 1, 1}, 0.45);
    cairo_restore(cr);
}

void loadingTrack(cairo_t* cr) {
    const double w = ui::kLoadingBarBackground.width, h = ui::kLoadingBarBackground.height;
    roundedRect(cr, 3, 3, w - 6, h - 6, h / 2 - 3);
    fillOutline(cr, Rgb::hex(0xe7e0d0), 5.0);
}

void tipBackground(cairo_t* cr) {
    const double s = ui::kTipBackground.width;
    // Only the width is used, so the picture must be square. The corners take up 20 pixels (2 +
    // 18), the least a nine-slice inset can be without stretching them.
    roundedRect(cr, 2, 2, s - 4, s - 4, 18);
    cairo_set_source_rgba(cr, 0.24, 0.23, 0.55, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

}  // namespace

void writePanels(Pack& pack) {
    // Each painter reads its size from the same constant it is paired with here; give a picture
    // another constant and its painter must change too.
    writePicture(pack, ui::kTitle, title);
    writePicture(pack, ui::kBackgroundHome, homeBackground);
    writePicture(pack, ui::kBackgroundList, listBackground);
    writePicture(pack, ui::kBackgroundStage, stageBackground);
    writePicture(pack, ui::kDialogBackground, dialog);
    writePicture(pack, ui::kIconExit, exitDoor);
    writePicture(pack, ui::kIconTipAsk, downloadCloud);
    writePicture(pack, ui::kIconTipWait, hourglass);
    writePicture(pack, ui::kLoadingBar, loadingBar);
    writePicture(pack, ui::kLoadingBarBackground, loadingTrack);
    writePicture(pack, ui::kTipBackground, tipBackground);
}

}  // namespace content::home
