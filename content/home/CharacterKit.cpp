// Pieces the home skeletons share (see CharacterKit.h).
#include "content/home/CharacterKit.h"

#include "content/home/Paint.h"

namespace content::home {

// Both regions come from one painter and share a size, so swapping them changes just the eyes. A
// face of size 100 is 62 high, with its mouth at 0.72 * 62, about 45 from the top.
void addFace(SkeletonWriter& w, const std::string& slot, const std::string& bone, double x, double y,
             double size, bool mouth) {
    const double height = size * 0.62;
    for (bool closed : {false, true}) {
        w.addRegion(closed ? slot + "_blink" : slot, size, height, [size, height, closed, mouth](cairo_t* cr) {
            eyes(cr, size / 2, height * 0.32, size * 0.55, closed);
            if (mouth) smile(cr, size / 2, height * 0.72, size * 0.55);
            cheeks(cr, size / 2, height * 0.62, size * 0.55);
        });
    }
    w.addSlot({slot, bone, slot});
    w.attach(slot, slot, x, y);
    w.attach(slot, slot + "_blink", x, y);
}

// A blink at 2 lasts until 2.15. The keys are appended, not sorted, so call this in order of time,
// with more than 0.15 between blinks.
void blinkAt(std::vector<AttachmentKey>& keys, const std::string& slot, double time) {
    keys.push_back({time, slot + "_blink"});
    keys.push_back({time + 0.15, slot});
}

void addTwinkles(SkeletonWriter& w, const std::string& parent, const std::vector<std::pair<double, double>>& at) {
    w.addRegion("twinkle", 40, 40, [](cairo_t* cr) {
        star(cr, 20, 20, 18, 8, 4);
        fillOutline(cr, Rgb::hex(0xffe14d), 3.0);
        gloss(cr, 17, 15, 3, 2, 0.8);
    });
    for (std::size_t i = 0; i < at.size(); ++i) {
        const std::string name = "twinkle" + std::to_string(i + 1);
        w.addBone({name, parent, at[i].first, at[i].second});
        // No attachment in the setup pose: hidden stars would widen the figure's touch box.
        w.addSlot({name, name, "", 0xffffff00u});
        // The attachment has the same name in each star's slot, and twinkle() shows it by that
        // name.
        w.addAttachment({name, "twinkle", "twinkle"});
    }
}

// With 3 stars over a duration of 3, the second appears at 1, peaks at 1.5 and is gone at 2. count
// must not exceed the number of positions given to addTwinkles(), which builds the same names.
void twinkle(AnimationBuilder& a, int count, double duration) {
    const double each = duration / count;
    for (int i = 0; i < count; ++i) {
        const std::string name = "twinkle" + std::to_string(i + 1);
        const double t0 = i * each, peak = t0 + each * 0.5, t1 = t0 + each;
        a.colour(name, {{0, 0xffffff00u, Curve::stepped()},
                        {t0, 0xffffff00u},
                        {peak, 0xffffffffu},
                        {t1, 0xffffff00u},
                        {duration, 0xffffff00u}});
        a.scale(name, {{0, 0.3, 0.3, Curve::stepped()}, {t0, 0.3, 0.3}, {peak, 1.2, 1.2}, {t1, 0.5, 0.5},
                       {duration, 0.3, 0.3}});
        a.rotate(name, {{t0, 0}, {t1, -90}});
        a.attachment(name, {{t0, std::string("twinkle")}, {t1, std::nullopt}});
    }
}

// With angle 10 and duration 2 the keys are 0, 10, 0, -10 and 0, spaced 0.5 apart.
std::vector<RotateKey> swing(double angle, double duration, double start) {
    const Curve ease = Curve::easeInOut();
    const double q = duration / 4;
    return {{start, 0, ease},
            {start + q, angle, ease},
            {start + 2 * q, 0, ease},
            {start + 3 * q, -angle, ease},
            {start + duration, 0}};
}

// With height 100 and duration 1 the top is at 0.45, the ground at 0.85 and the dip of -6 at 0.92.
// The rise slows towards the top, the fall speeds up, and the drift is undone by the landing.
std::vector<VectorKey> hop(double height, double start, double duration, double drift) {
    const Curve up = Curve::bezier(0.2, 0.6, 0.4, 1), down = Curve::bezier(0.6, 0, 0.8, 0.4);
    return {{start, 0, 0, up},
            {start + duration * 0.45, drift, height, down},
            {start + duration * 0.85, 0, 0},
            {start + duration * 0.92, 0, -height * 0.06},
            {start + duration, 0, 0}};
}

}  // namespace content::home
