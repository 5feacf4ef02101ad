// The pointing hand that invites the child to press the "finished" button: the skeleton
// "anim/hand" (animation "anim_hand": the fingertip taps the origin, a ring ripples out) and the same
// tap as four sprite frames in "anim/hand_anim.plist".
#include <string>

#include "content/common/Canvas.h"
#include "content/common/Pack.h"
#include "content/common/SkeletonWriter.h"
#include "content/common/SpriteSheet.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

constexpr double kHandW = 110, kHandH = 150;
constexpr double kTipX = 40, kTipY = 6;  // the fingertip in the hand picture (y down)

// A hand with the index finger up, the other fingers curled, a white cuff.
void paintHand(cairo_t* cr) {
    const Rgb skin = Rgb::hex(0xffd2ad);
    roundedRect(cr, kTipX - 14, kTipY, 28, 90, 14);
    fillOutline(cr, skin, 4.5);
    roundedRect(cr, 20, 58, 76, 66, 24);
    fillOutline(cr, skin, 4.5);
    // The curled fingers as three knuckle bumps, the thumb across the palm.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 52 + i * 14.0, 56 - (i == 0 ? 0 : 2), 18, 34, 9);
        fillOutline(cr, skin, 4.0);
    }
    roundedRect(cr, 12, 82, 48, 24, 12);
    fillOutline(cr, skin, 4.5);
    roundedRect(cr, kTipX - 8, kTipY + 6, 16, 12, 6);
    fillOnly(cr, Rgb::hex(0xfff0e4));
    roundedRect(cr, 22, 118, 72, 28, 8);
    fillOutline(cr, Rgb::hex(0xffffff), 4.5);
    roundedRect(cr, 22, 118, 72, 9, 4);
    fillOnly(cr, Rgb::hex(0x5ec8ff));
}

void paintRipple(cairo_t* cr) {
    ellipse(cr, 40, 40, 34, 34);
    cairo_set_source_rgb(cr, ink().r, ink().g, ink().b);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.3);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void writeHandSkeleton(Pack& pack) {
    SkeletonWriter w;
    w.addRegion("ripple", 80, 80, paintRipple);
    w.addRegion("hand", kHandW, kHandH, paintHand);
    w.addBone({"root"});
    w.addBone({"ripple", "root"});
    w.addBone({"hand", "root"});
    w.addSlot({"ripple", "ripple", "", 0xffffff00u});
    w.attach("ripple", "ripple", 0, 0);
    w.addSlot({"hand", "hand", "hand"});
    // Placed so the fingertip is at the bone's origin.
    w.attach("hand", "hand", kHandW / 2 - kTipX, -(kHandH / 2 - kTipY));

    const Curve ease = Curve::easeInOut();
    auto& tap = w.animation("anim_hand");
    tap.translate("hand", {{0, 22, -40, ease}, {0.35, 0, 0}, {0.55, 0, 0, ease}, {1.0, 22, -40}});
    tap.scale("hand", {{0, 1, 1}, {0.35, 1, 1, ease}, {0.45, 0.92, 0.92, ease}, {0.55, 1, 1}, {1.0, 1, 1}});
    tap.scale("ripple", {{0, 0.3, 0.3, Curve::stepped()}, {0.35, 0.3, 0.3}, {0.8, 1.4, 1.4}, {1.0, 1.4, 1.4}});
    tap.colour("ripple", {{0, 0xffffff00u, Curve::stepped()}, {0.35, 0xffffffffu}, {0.8, 0xffffff00u},
                          {1.0, 0xffffff00u}});
    tap.attachment("ripple", {{0.35, std::string("ripple")}, {0.8, std::nullopt}});
    w.write(pack, ui::kHandSkeleton);
}

void writeHandFrames(Pack& pack) {
    // The same tap in four pictures: lifted, touching, pressed with a ripple, lifting again.
    const struct {
        double dx, dy, press, ripple;
    } frames[ui::kHandFrameCount] = {{22, 36, 1.0, 0}, {0, 0, 1.0, 0}, {0, 0, 0.92, 1}, {12, 18, 1.0, 0.5}};
    const int w = 170, h = 250;
    const double tipX = 60, tipY = 60;  // where the fingertip touches, in every frame
    SpriteSheet sheet;
    for (int i = 0; i < ui::kHandFrameCount; ++i) {
        Canvas canvas(w, h);
        cairo_t* cr = canvas.cr();
        if (frames[i].ripple > 0) {
            cairo_save(cr);
            cairo_translate(cr, tipX - 40 * frames[i].ripple * 1.2, tipY - 40 * frames[i].ripple * 1.2);
            cairo_scale(cr, frames[i].ripple * 1.2, frames[i].ripple * 1.2);
            paintRipple(cr);
            cairo_restore(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, tipX + frames[i].dx, tipY + frames[i].dy);
        cairo_scale(cr, frames[i].press, frames[i].press);
        cairo_translate(cr, -kTipX, -kTipY);
        paintHand(cr);
        cairo_restore(cr);
        sheet.add("hand_anim_" + std::to_string(i + 1) + ".png", canvas.surface());
    }
    sheet.write(pack, ui::kHandFrames);
}

}  // namespace

void writeHand(Pack& pack) {
    writeHandSkeleton(pack);
    writeHandFrames(pack);
}

}  // namespace content::home
