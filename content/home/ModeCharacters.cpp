// The three characters of the home screen that lead to the game's modes, each with an idle loop
// ("anim1"), a livelier loop while it is the chosen mode ("anim2") and a one-off flourish ("anim3"):
//   pt: a pencil tracing a dotted star on a sheet of paper (guided drawing),
//   yt: a cup of crayons (free drawing),
//   bt: a paint bucket with a brush (colouring).
// Skeleton origin in the middle of each figure (about x -130 ... 130, y -150 ... 150).
#include <cmath>

#include "content/common/Pack.h"
#include "content/common/SkeletonWriter.h"
#include "content/home/CharacterKit.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

const Curve kEase = Curve::easeInOut();

void groundShadow(SkeletonWriter& w, double y) {
    w.addRegion("shadow", 230, 30, [](cairo_t* cr) {
        ellipse(cr, 115, 15, 110, 13);
        fillOnly(cr, {0, 0, 0}, 0.16);
    });
    w.addSlot({"shadow", "root", "shadow"});
    w.attach("shadow", "shadow", 0, y);
}

// A crayon of `colour` standing up, w x h, tip at the top.
void paintCrayon(cairo_t* cr, double w, double h, Rgb colour) {
    const double body = w - 8, x0 = 4;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2, 4);
    cairo_line_to(cr, x0 + body - 4, 38);
    cairo_line_to(cr, x0 + 4, 38);
    cairo_close_path(cr);
    fillOutline(cr, colour, 4.0);
    roundedRect(cr, x0, 36, body, h - 40, 6);
    fillOutline(cr, colour, 4.0);
    roundedRect(cr, x0, 62, body, 50, 3);
    fillOutline(cr, Rgb::hex(0xfffaf0), 4.0);
    for (double y : {74.0, 100.0}) {
        cairo_move_to(cr, x0 + 4, y);
        cairo_line_to(cr, x0 + body - 4, y);
    }
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    gloss(cr, x0 + body * 0.3, h * 0.7, 3, 16, 0.45);
}

// ---- pt: the pencil and the dotted star ----

void paintPaper(cairo_t* cr) {
    const double w = 190, h = 220;
    roundedRect(cr, 10, 12, w - 16, h - 18, 18);
    fillOnly(cr, {0, 0, 0}, 0.12);
    roundedRect(cr, 6, 6, w - 16, h - 18, 18);
    fillOutline(cr, Rgb::hex(0xfffdf5), 5.0);
    // The star to trace: dotted all round, the first part already drawn over in red.
    star(cr, w / 2 - 2, h / 2 - 4, 72, 32, 5);
    cairo_set_source_rgb(cr, 0.62, 0.66, 0.75);
    cairo_set_line_width(cr, 6);
    const double dash[] = {0.1, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    star(cr, w / 2 - 2, h / 2 - 4, 72, 32, 5);
    const double traced[] = {260, 2000};
    cairo_set_dash(cr, traced, 2, 0);
    cairo_set_source_rgb(cr, 1.0, 0.33, 0.36);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintPencil(cairo_t* cr) {
    const double w = 66, h = 196, x0 = 8, bw = w - 16;
    // Eraser and band at the top, yellow body, wooden cone and the lead at the bottom.
    roundedRect(cr, x0, 4, bw, 30, 10);
    fillOutline(cr, Rgb::hex(0xff8fb1), 4.5);
    roundedRect(cr, x0 - 1, 28, bw + 2, 16, 3);
    fillOutline(cr, Rgb::hex(0xc9d1dc), 4.5);
    roundedRect(cr, x0, 42, bw, 104, 3);
    fillOutline(cr, Rgb::hex(0xffc93c), 4.5);
    cairo_rectangle(cr, x0 + bw * 0.36, 44, bw * 0.28, 100);
    fillOnly(cr, Rgb::hex(0xffdd6e));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, 146);
    cairo_line_to(cr, x0 + bw, 146);
    cairo_line_to(cr, w / 2, h - 6);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xf5cf9a), 4.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2 - 10, h - 28);
    cairo_line_to(cr, w / 2 + 10, h - 28);
    cairo_line_to(cr, w / 2, h - 7);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xff5a5f), 3.0);
}

void writePencilCharacter(Pack& pack) {
    SkeletonWriter w;
    w.addRegion("paper", 190, 220, paintPaper);
    w.addRegion("pencil", 66, 196, paintPencil);
    w.addBone({"root"});
    w.addBone({"paper", "root", -32, 2, 5});
    // The pencil turns about its middle; its lead rests on the star's traced end.
    w.addBone({"pencil", "paper", 92, 30, -25});
    groundShadow(w, -135);
    w.addSlot({"paper", "paper", "paper"});
    w.attach("paper", "paper", 0, 0);
    w.addSlot({"pencil", "pencil", "pencil"});
    w.attach("pencil", "pencil", 0, 0);
    addFace(w, "face", "pencil", 0, 22, 46);
    addTwinkles(w, "root", {{-100, 112}, {98, -70}, {-100, -100}});

    auto& idle = w.animation("anim1");
    idle.rotate("pencil", swing(4, 2.0));
    idle.translate("paper", {{0, 0, 0, kEase}, {1.0, 0, 4, kEase}, {2.0, 0, 0}});
    std::vector<AttachmentKey> blink;
    blinkAt(blink, "face", 1.3);
    idle.attachment("face", blink);

    // Chosen: the pencil scribbles round the star and the stars twinkle.
    auto& chosen = w.animation("anim2");
    chosen.rotate("pencil", {{0, 0, kEase}, {0.3, 9, kEase}, {0.6, -6, kEase}, {0.9, 7, kEase}, {1.2, 0}});
    chosen.translate("pencil", {{0, 0, 0, kEase}, {0.3, -12, 8, kEase}, {0.6, -18, -4, kEase},
                                {0.9, -6, -12, kEase}, {1.2, 0, 0}});
    chosen.scale("paper", {{0, 1, 1, kEase}, {0.6, 1.04, 1.04, kEase}, {1.2, 1, 1}});
    twinkle(chosen, 3, 1.2);

    // Flourish: the pencil jumps off the paper, turns a somersault and lands back.
    auto& flourish = w.animation("anim3");
    flourish.translate("pencil", hop(80, 0, 1.0, -30));
    flourish.rotate("pencil", {{0, 0}, {0.15, 0}, {0.3, 120}, {0.45, 240}, {0.6, 360}, {1.0, 360}});
    flourish.scale("paper", {{0, 1, 1}, {0.85, 1, 1}, {0.9, 1.06, 0.94}, {1.0, 1, 1}});
    std::vector<AttachmentKey> happy{{0.0, "face_blink"}, {1.0, "face"}};
    flourish.attachment("face", happy);
    w.write(pack, "anim/pt");
}

// ---- yt: the cup of crayons ----

void paintCup(cairo_t* cr) {
    const double w = 176, h = 150;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 6, 20);
    cairo_line_to(cr, w - 6, 20);
    cairo_line_to(cr, w - 18, h - 22);
    cairo_curve_to(cr, w - 20, h - 6, w - 30, h - 4, w - 40, h - 4);
    cairo_line_to(cr, 40, h - 4);
    cairo_curve_to(cr, 30, h - 4, 20, h - 6, 18, h - 22);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0x3aa7ff), 5.0);
    roundedRect(cr, 2, 8, w - 4, 26, 12);
    fillOutline(cr, Rgb::hex(0x9ad8ff), 5.0);
    const double spots[4][2] = {{30, 62}, {148, 70}, {40, 118}, {138, 120}};
    for (const auto& s : spots) {
        ellipse(cr, s[0], s[1], 8, 8);
        fillOnly(cr, Rgb::hex(0x9ad8ff));
    }
    gloss(cr, 30, 16, 18, 4, 0.6);
}

void writeCrayonCup(Pack& pack) {
    SkeletonWriter w;
    const struct {
        const char* name;
        unsigned colour;
        double x, y, rotation;
    } crayons[] = {{"crayon_red", 0xff4f5a, -44, 120, 16},
                   {"crayon_yellow", 0xffc21a, 0, 128, 0},
                   {"crayon_green", 0x4ccf5a, 44, 120, -16}};
    for (const auto& c : crayons) {
        const Rgb colour = Rgb::hex(c.colour);
        w.addRegion(c.name, 46, 170, [colour](cairo_t* cr) { paintCrayon(cr, 46, 170, colour); });
    }
    w.addRegion("cup", 176, 150, paintCup);
    w.addBone({"root"});
    w.addBone({"cup", "root", 0, -140});
    groundShadow(w, -140);
    for (const auto& c : crayons) {
        w.addBone({c.name, "cup", c.x, c.y, c.rotation});
        w.addSlot({c.name, c.name, c.name});
        w.attach(c.name, c.name, 0, 60);
    }
    w.addSlot({"cup", "cup", "cup"});
    w.attach("cup", "cup", 0, 75);
    addFace(w, "face", "cup", 0, 68, 92);
    addTwinkles(w, "root", {{-105, 60}, {100, 115}, {105, -20}});

    auto& idle = w.animation("anim1");
    idle.rotate("crayon_red", swing(5, 2.0));
    idle.rotate("crayon_yellow", swing(-4, 2.0, 0));
    idle.rotate("crayon_green", swing(5, 2.0));
    idle.scale("cup", {{0, 1, 1, kEase}, {1.0, 1.02, 0.98, kEase}, {2.0, 1, 1}});
    std::vector<AttachmentKey> blink;
    blinkAt(blink, "face", 1.5);
    idle.attachment("face", blink);

    // Chosen: the crayons bob up in turn and the cup bounces along.
    auto& chosen = w.animation("anim2");
    for (int i = 0; i < 3; ++i) {
        const double t = i * 0.2;
        chosen.translate(crayons[i].name, {{0, 0, 0}, {t, 0, 0, kEase}, {t + 0.2, 0, 28, kEase}, {t + 0.4, 0, 0}, {1.0, 0, 0}});
    }
    chosen.scale("cup", {{0, 1, 1, kEase}, {0.25, 1.06, 0.94, kEase}, {0.5, 1, 1, kEase}, {0.75, 1.06, 0.94, kEase},
                         {1.0, 1, 1}});
    twinkle(chosen, 3, 1.0);

    // Flourish: all three crayons jump out of the cup, waggling, and drop back in.
    auto& flourish = w.animation("anim3");
    for (const auto& c : crayons) {
        flourish.translate(c.name, hop(70, 0.1, 1.0));
        flourish.rotate(c.name, swing(c.rotation >= 0 ? 14 : -14, 0.8, 0.2));
    }
    flourish.scale("cup", {{0, 1, 1, kEase}, {0.1, 1.1, 0.88, kEase}, {0.25, 1, 1}, {0.9, 1, 1},
                           {1.0, 1.08, 0.92}, {1.1, 1, 1}});
    std::vector<AttachmentKey> happy{{0.0, "face_blink"}, {1.1, "face"}};
    flourish.attachment("face", happy);
    w.write(pack, "anim/yt");
}

// ---- bt: the paint bucket and the brush ----

const Rgb kPaint = Rgb::hex(0xb26bff);

void paintBucket(cairo_t* cr) {
    const double w = 180, h = 156;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 10, 26);
    cairo_line_to(cr, w - 10, 26);
    cairo_line_to(cr, w - 24, h - 8);
    cairo_line_to(cr, 24, h - 8);
    cairo_close_path(cr);
    fillOutline(cr, Rgb::hex(0xff5a5f), 5.0);
    // Paint brimming at the top and running down the front.
    ellipse(cr, w / 2, 26, w / 2 - 8, 18);
    fillOutline(cr, kPaint, 5.0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 40, 36);
    cairo_line_to(cr, 62, 36);
    cairo_line_to(cr, 62, 66);
    cairo_arc(cr, 51, 66, 11, 0, M_PI);
    cairo_close_path(cr);
    fillOutline(cr, kPaint, 4.0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 128, 36);
    cairo_line_to(cr, 144, 36);
    cairo_line_to(cr, 144, 50);
    cairo_arc(cr, 136, 50, 8, 0, M_PI);
    cairo_close_path(cr);
    fillOutline(cr, kPaint, 4.0);
    ellipse(cr, 76, 20, 24, 5);
    fillOnly(cr, {1, 1, 1}, 0.5);
    roundedRect(cr, 20, h - 30, w - 40, 10, 5);
    fillOnly(cr, Rgb::hex(0xd8404a));
}

void paintHandle(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 90, 80, 74, M_PI * 1.05, M_PI * 1.95);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.78, 0.8, 0.85);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void paintBrush(cairo_t* cr) {
    const double w = 56, h = 184;
    // Bristles dipped in paint at the top, a silver ferrule, a wooden handle.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2, 4);
    cairo_curve_to(cr, w - 4, 30, w - 6, 60, w - 8, 76);
    cairo_line_to(cr, 8, 76);
    cairo_curve_to(cr, 6, 60, 4, 30, w / 2, 4);
    cairo_close_path(cr);
    fillOutline(cr, kPaint, 4.5);
    gloss(cr, w * 0.38, 40, 4, 14, 0.5);
    roundedRect(cr, 6, 72, w - 12, 30, 4);
    fillOutline(cr, Rgb::hex(0xc9d1dc), 4.5);
    roundedRect(cr, 14, 100, w - 28, h - 106, 10);
    fillOutline(cr, Rgb::hex(0xff9f1c), 4.5);
    gloss(cr, 22, 140, 3, 24, 0.45);
}

void writePaintBucket(Pack& pack) {
    SkeletonWriter w;
    w.addRegion("handle", 180, 90, paintHandle);
    w.addRegion("bucket", 180, 156, paintBucket);
    w.addRegion("brush", 56, 184, paintBrush);
    const unsigned dropColours[3] = {0xff5a8a, 0x3aa7ff, 0xffc21a};
    for (int i = 0; i < 3; ++i) {
        const Rgb colour = Rgb::hex(dropColours[i]);
        w.addRegion("drop" + std::to_string(i + 1), 30, 40, [colour](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 15, 3);
            cairo_curve_to(cr, 22, 14, 27, 20, 27, 26);
            cairo_arc(cr, 15, 26, 12, 0, M_PI);
            cairo_curve_to(cr, 3, 20, 8, 14, 15, 3);
            cairo_close_path(cr);
            fillOutline(cr, colour, 3.5);
            gloss(cr, 11, 26, 3, 5, 0.6);
        });
    }
    w.addBone({"root"});
    w.addBone({"bucket", "root", -20, -146});
    w.addBone({"brush", "bucket", 48, 120, -22});
    groundShadow(w, -146);
    w.addSlot({"handle", "bucket", "handle"});
    w.attach("handle", "handle", 0, 150);
    w.addSlot({"brush", "brush", "brush"});
    w.attach("brush", "brush", 0, 78);
    w.addSlot({"bucket", "bucket", "bucket"});
    w.attach("bucket", "bucket", 0, 78);
    addFace(w, "face", "bucket", 0, 60, 96);
    // Paint drops that fly off the brush while it paints; hidden in the setup pose.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "drop" + std::to_string(i + 1);
        w.addBone({name, "brush", 0, 160});
        w.addSlot({name, name, "", 0xffffff00u});
        w.attach(name, name, 0, 0);
    }
    addTwinkles(w, "root", {{-95, 95}, {-100, -30}});

    auto& idle = w.animation("anim1");
    idle.rotate("brush", swing(6, 2.0));
    idle.scale("bucket", {{0, 1, 1, kEase}, {1.0, 1.02, 0.98, kEase}, {2.0, 1, 1}});
    std::vector<AttachmentKey> blink;
    blinkAt(blink, "face", 1.1);
    idle.attachment("face", blink);

    // Chosen: the brush paints big strokes and flicks drops of every colour into the bucket.
    auto& chosen = w.animation("anim2");
    chosen.rotate("brush", {{0, 0, kEase}, {0.3, 22, kEase}, {0.6, -10, kEase}, {0.9, 22, kEase}, {1.2, 0}});
    for (int i = 0; i < 3; ++i) {
        const std::string name = "drop" + std::to_string(i + 1);
        const double t = 0.25 + i * 0.25, dx = -40.0 - 15 * i, dy = -70.0 - 20 * i;
        chosen.translate(name, {{0, 0, 0}, {t, 0, 0}, {t + 0.35, dx, dy}, {1.2, dx, dy}});
        chosen.colour(name, {{0, 0xffffff00u, Curve::stepped()}, {t, 0xffffffffu}, {t + 0.3, 0xffffffffu},
                             {t + 0.35, 0xffffff00u}, {1.2, 0xffffff00u}});
        chosen.attachment(name, {{t, name}, {t + 0.35, std::nullopt}});
    }
    chosen.translate("bucket", {{0, 0, 0, kEase}, {0.6, 0, 6, kEase}, {1.2, 0, 0}});
    twinkle(chosen, 2, 1.2);

    // Flourish: the bucket hops and the brush waves hello.
    auto& flourish = w.animation("anim3");
    flourish.translate("bucket", hop(60, 0, 1.0));
    flourish.rotate("brush", {{0, 0, kEase}, {0.25, 30, kEase}, {0.5, -10, kEase}, {0.75, 30, kEase}, {1.0, 0}});
    std::vector<AttachmentKey> happy{{0.0, "face_blink"}, {1.0, "face"}};
    flourish.attachment("face", happy);
    w.write(pack, "anim/bt");
}

}  // namespace

void writeModeCharacters(Pack& pack) {
    writePencilCharacter(pack);
    writeCrayonCup(pack);
    writePaintBucket(pack);
}

}  // namespace content::home
