// The three animals that peek into the home screen from its edges: a bear ("xiong"), a lion
// ("shizi") and a pig ("zhu"). Each is a head with ears and two paws holding on to the edge; the
// skeleton's origin is on that edge and the figure stands up from it (about x -120 ... 120,
// y -20 ... 220), so the home screen turns it to look in from the side. Animation "animation":
// peek up, tilt the head, wave a paw, wiggle the ears, blink.
#include <cmath>
#include <functional>

#include "content/common/Pack.h"
#include "content/common/SkeletonWriter.h"
#include "content/home/CharacterKit.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

const Curve kEase = Curve::easeInOut();

struct AnimalLook {
    const char* name;
    Rgb fur, light;                               // main fur, muzzle and inner ears
    std::function<void(cairo_t*)> paintBehind;    // drawn behind the head (the lion's mane), may be empty
    std::function<void(cairo_t*, Rgb, Rgb)> ear;  // one ear in a 60 x 60 box, pointing up
    std::function<void(cairo_t*, Rgb, Rgb)> muzzle;  // nose and mouth, in a 90 x 70 box
};

void roundEar(cairo_t* cr, Rgb fur, Rgb light) {
    ellipse(cr, 30, 32, 24, 24);
    fillOutline(cr, fur, 5.0);
    ellipse(cr, 30, 34, 12, 12);
    fillOnly(cr, light);
}

void pointyEar(cairo_t* cr, Rgb fur, Rgb light) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 30, 6);
    cairo_curve_to(cr, 46, 18, 54, 40, 52, 54);
    cairo_line_to(cr, 8, 54);
    cairo_curve_to(cr, 6, 40, 14, 18, 30, 6);
    cairo_close_path(cr);
    fillOutline(cr, fur, 5.0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 30, 20);
    cairo_curve_to(cr, 38, 28, 42, 40, 40, 50);
    cairo_line_to(cr, 20, 50);
    cairo_curve_to(cr, 18, 40, 22, 28, 30, 20);
    cairo_close_path(cr);
    fillOnly(cr, light);
}

void bearMuzzle(cairo_t* cr, Rgb, Rgb light) {
    ellipse(cr, 45, 32, 34, 24);
    fillOutline(cr, light, 4.0);
    ellipse(cr, 45, 22, 12, 8);
    fillOnly(cr, ink());
    cairo_move_to(cr, 45, 28);
    cairo_line_to(cr, 45, 38);
    cairo_arc(cr, 37, 38, 8, 0, M_PI * 0.9);
    cairo_move_to(cr, 45, 38);
    cairo_arc_negative(cr, 53, 38, 8, M_PI, M_PI * 0.1);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void lionMuzzle(cairo_t* cr, Rgb fur, Rgb light) {
    bearMuzzle(cr, fur, light);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, 45 + side * (18 + i * 7), 36 + (i % 2) * 6, 2.2, 2.2);
            fillOnly(cr, darker(light, 0.4));
        }
    }
}

void pigSnout(cairo_t* cr, Rgb fur, Rgb) {
    ellipse(cr, 45, 30, 30, 22);
    fillOutline(cr, darker(fur, 0.1), 4.5);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, 45 + side * 10, 30, 5, 8);
        fillOnly(cr, darker(fur, 0.45));
    }
    smile(cr, 45, 62, 50);
}

void lionMane(cairo_t* cr) {
    // A ring of fluffy scallops round the face.
    const Rgb mane = Rgb::hex(0xf08a24);
    cairo_new_sub_path(cr);
    const int bumps = 14;
    for (int i = 0; i <= bumps; ++i) {
        const double a0 = i * 2 * M_PI / bumps;
        cairo_arc(cr, 100 + std::cos(a0) * 74, 100 + std::sin(a0) * 74, 24, a0 - 1.4, a0 + 1.4);
    }
    cairo_close_path(cr);
    fillOutline(cr, mane, 5.0);
    ellipse(cr, 100, 100, 70, 70);
    fillOnly(cr, lighter(mane, 0.25));
}

void writeAnimal(Pack& pack, const AnimalLook& look, double period) {
    SkeletonWriter w;
    const Rgb fur = look.fur, light = look.light;
    if (look.paintBehind) w.addRegion("mane", 200, 200, look.paintBehind);
    w.addRegion("ear", 60, 60, [&](cairo_t* cr) { look.ear(cr, fur, light); });
    w.addRegion("head", 170, 150, [fur](cairo_t* cr) {
        ellipse(cr, 85, 75, 80, 70);
        fillOutline(cr, fur, 5.0);
        gloss(cr, 55, 30, 22, 9, 0.35);
    });
    w.addRegion("muzzle", 90, 70, [&](cairo_t* cr) { look.muzzle(cr, fur, light); });
    w.addRegion("paw", 60, 52, [fur, light](cairo_t* cr) {
        ellipse(cr, 30, 28, 26, 21);
        fillOutline(cr, fur, 5.0);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, 30 + i * 10, 10);
            cairo_line_to(cr, 30 + i * 10, 20);
        }
        cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        ellipse(cr, 30, 34, 9, 7);
        fillOnly(cr, light);
    });

    w.addBone({"root"});
    w.addBone({"body", "root", 0, 10});
    w.addBone({"head", "body", 0, 95});
    w.addBone({"ear_left", "head", -58, 50, 20});
    w.addBone({"ear_right", "head", 58, 50, -20});
    w.addBone({"paw_left", "root", -72, 12});
    w.addBone({"paw_right", "root", 72, 12});
    if (look.paintBehind) {
        w.addSlot({"mane", "head", "mane"});
        w.attach("mane", "mane", 0, 0);
    }
    w.addSlot({"ear_left", "ear_left", "ear"});
    w.attach("ear_left", "ear", 0, 0);
    w.addSlot({"ear_right", "ear_right", "ear"});
    w.attach("ear_right", "ear", 0, 0);
    w.addSlot({"head", "head", "head"});
    w.attach("head", "head", 0, 0);
    w.addSlot({"muzzle", "head", "muzzle"});
    w.attach("muzzle", "muzzle", 0, -30);
    addFace(w, "face", "head", 0, 20, 110, false);
    w.addSlot({"paw_left", "paw_left", "paw"});
    w.attach("paw_left", "paw", 0, 0);
    w.addSlot({"paw_right", "paw_right", "paw"});
    w.attach("paw_right", "paw", 0, 0);

    // One loop: duck a little, peek up tilting one way, wave, tilt the other way, settle.
    const double p = period;
    auto& a = w.animation("animation");
    a.translate("body", {{0, 0, 0, kEase}, {p * 0.15, 0, -18, kEase}, {p * 0.35, 0, 10, kEase},
                         {p * 0.8, 0, 4, kEase}, {p, 0, 0}});
    a.rotate("head", {{0, 0, kEase}, {p * 0.35, 10, kEase}, {p * 0.6, -8, kEase}, {p * 0.85, 4, kEase}, {p, 0}});
    a.rotate("paw_right", {{0, 0}, {p * 0.35, 0, kEase}, {p * 0.45, -30, kEase}, {p * 0.55, 10, kEase},
                           {p * 0.65, -30, kEase}, {p * 0.75, 0}, {p, 0}});
    a.translate("paw_right", {{0, 0, 0}, {p * 0.35, 0, 0, kEase}, {p * 0.45, 12, 40, kEase}, {p * 0.65, 12, 40, kEase},
                              {p * 0.75, 0, 0}, {p, 0, 0}});
    a.rotate("ear_left", {{0, 0}, {p * 0.4, 0, kEase}, {p * 0.45, 14, kEase}, {p * 0.5, 0}, {p, 0}});
    a.rotate("ear_right", {{0, 0}, {p * 0.42, 0, kEase}, {p * 0.47, -14, kEase}, {p * 0.52, 0}, {p, 0}});
    std::vector<AttachmentKey> blink;
    blinkAt(blink, "face", p * 0.25);
    blinkAt(blink, "face", p * 0.7);
    a.attachment("face", blink);
    w.write(pack, std::string("anim/") + look.name);
}

}  // namespace

void writePeekingAnimals(Pack& pack) {
    writeAnimal(pack, {"xiong", Rgb::hex(0xb07a4f), Rgb::hex(0xf1d3b3), nullptr, roundEar, bearMuzzle}, 3.0);
    writeAnimal(pack, {"shizi", Rgb::hex(0xffc94a), Rgb::hex(0xfff0c2), lionMane, roundEar, lionMuzzle}, 3.2);
    writeAnimal(pack, {"zhu", Rgb::hex(0xffa8c0), Rgb::hex(0xff7fa3), nullptr, pointyEar, pigSnout}, 2.8);
}

}  // namespace content::home
