// Stock animations from bone motions (see Animations.h for what each one is for).
#include "content/follow/Animations.h"

#include <algorithm>
#include <set>

namespace content::follow {
namespace {

struct TimedAngle {
    double time, angle;
};
struct TimedPair {
    double time, x, y;
};

const Curve kEase = Curve::easeInOut();

// The sign flips only the angles, never the times, so one table serves mirrored bones: 20 becomes
// -20 when the sign is -1.
std::vector<RotateKey> rotateKeys(const std::vector<TimedAngle>& keys, double sign = 1) {
    std::vector<RotateKey> out;
    for (const TimedAngle& k : keys) out.push_back({k.time, k.angle * sign, kEase});
    return out;
}

// Angles at equal steps from time 0.
std::vector<RotateKey> swing(double step, const std::vector<double>& angles, double sign = 1) {
    // With step 0.2, the angles {0, 14, 0, -14, 0} land at 0, 0.2, 0.4, 0.6 and 0.8 s. Ending on
    // the first angle lets the motion loop without a jump.
    std::vector<TimedAngle> keys;
    for (std::size_t i = 0; i < angles.size(); ++i)
        keys.push_back({step * static_cast<double>(i), angles[i]});
    return rotateKeys(keys, sign);
}

// The pairs are offsets when the result goes to translate, where 0 is rest, and factors when it
// goes to scale, where 1 is rest.
std::vector<VectorKey> pairKeys(const std::vector<TimedPair>& keys, Curve curve = kEase) {
    std::vector<VectorKey> out;
    for (const TimedPair& k : keys) out.push_back({k.time, k.x, k.y, curve});
    return out;
}

// Turning keys for a wheel: quarter turns, so each change stays on the short way round.
std::vector<RotateKey> wheelTurn(double period, int quarterTurns) {
    std::vector<RotateKey> out;
    // The inclusive bound makes five keys from four quarter turns, 0 to -360, and the last looks
    // like the first. Linear curves keep the speed even across the keys. quarterTurns must be
    // above zero because it divides the period.
    for (int i = 0; i <= quarterTurns; ++i) {
        out.push_back({period * i / quarterTurns, -90.0 * i, Curve::linear()});
    }
    return out;
}

// Shuts in 0.08 s, holds for 0.06 s and opens over 0.12 s. The height stops at 0.1, not 0, which
// leaves a thin line of eye.
std::vector<VectorKey> blink(double at) {
    return pairKeys({{at, 1, 1}, {at + 0.08, 1, 0.1}, {at + 0.14, 1, 0.1}, {at + 0.26, 1, 1}});
}

// The jump and the sway move this bone to carry the whole character, so the list must not be empty
// and the bone the others hang from must come first.
const std::string& rootBone(const PictureDesc& p) { return p.bones.front().name; }

// Gives each bone the track its motion calls for. The tracks share the quarter q and end at 0.8 s
// in the pose they began with, so they stay together when looped.
void addWalk(SkeletonWriter& w, const PictureDesc& p) {
    AnimationBuilder& a = w.animation("anim1");
    const double q = 0.2;  // a quarter of the 0.8 s stride
    for (const BoneDesc& b : p.bones) {
        switch (b.motion) {
            // Two bobs per stride: the body is 7 up at 0.2 and 0.6 s, just when the legs are
            // spread widest.
            case Motion::Body:
                a.translate(b.name,
                            pairKeys({{0, 0, 0}, {q, 0, 7}, {2 * q, 0, 0}, {3 * q, 0, 7}, {4 * q, 0, 0}}));
                break;
            case Motion::Head:
                a.rotate(b.name, swing(q, {0, 3, 0, -3, 0}, b.sign));
                break;
            case Motion::Tail:
                a.rotate(b.name, swing(q, {0, 14, 0, -14, 0}, b.sign));
                break;
            case Motion::LegA:
                a.rotate(b.name, swing(q, {0, 20, 0, -20, 0}, b.sign));
                break;
            // LegA's angles negated at the same times, so for equal signs the legs swing in
            // opposition.
            case Motion::LegB:
                a.rotate(b.name, swing(q, {0, -20, 0, 20, 0}, b.sign));
                break;
            case Motion::Arm:
            case Motion::WaveArm:
                a.rotate(b.name, swing(q, {0, -14, 0, 14, 0}, b.sign));
                break;
            case Motion::Wing:
                a.rotate(b.name, swing(q, {0, 30, 0, 30, 0}, b.sign));
                break;
            case Motion::WingPair:
                a.scale(b.name,
                        pairKeys({{0, 1, 1}, {q, 0.45, 1}, {2 * q, 1, 1}, {3 * q, 0.45, 1}, {4 * q, 1, 1}}));
                break;
            case Motion::Ear:
                a.rotate(b.name, swing(q, {0, -8, 0, 8, 0}, b.sign));
                break;
            // One full turn per stride; the sign is not applied, so all wheels roll the same way.
            case Motion::Wheel:
                a.rotate(b.name, wheelTurn(4 * q, 4));
                break;
            case Motion::Feeler:
                a.rotate(b.name, swing(q, {0, 8, 0, -8, 0}, b.sign));
                break;
            case Motion::Eyes:
            case Motion::None:
                break;
        }
    }
}

// The root leaves the ground at 0.15 s, peaks at 0.5 and lands at 0.85. It alone carries the
// height while Body is only scaled, so the two tracks do not compete even if one bone is both.
void addJump(SkeletonWriter& w, const PictureDesc& p) {
    AnimationBuilder& a = w.animation("anim2");
    // Crouch, fly up slowing down, fall speeding up, land with a squash.
    a.translate(rootBone(p), {{0, 0, 0, Curve::linear()},
                              {0.15, 0, 0, Curve::bezier(0.2, 0.8, 0.4, 1)},
                              {0.5, 0, 150, Curve::bezier(0.6, 0, 0.8, 0.2)},
                              {0.85, 0, 0, Curve::linear()},
                              {1.0, 0, 0, Curve::linear()}});
    // A weight that is 0 on the ground and 1 at the top. scaled multiplies a copy by the bone's
    // largest angle: scaled(25) gives 0, 0, 25, 0, so the bone is back in place at landing.
    const std::vector<TimedAngle> up = {{0, 0}, {0.15, 0}, {0.5, 1}, {0.85, 0}};
    auto scaled = [&](double amount) {
        std::vector<TimedAngle> keys = up;
        for (TimedAngle& k : keys) k.angle *= amount;
        return keys;
    };
    const double f = 1.0 / 6;  // flaps per jump: three
    for (const BoneDesc& b : p.bones) {
        switch (b.motion) {
            case Motion::Body:
                // Width and height change against each other, so the body seems to keep its
                // volume: 1.1 x 0.88 is about 0.97. The second squash peaks at 0.88 s, just after
                // the landing.
                a.scale(b.name, pairKeys({{0, 1, 1},
                                          {0.15, 1.1, 0.88},
                                          {0.35, 0.94, 1.08},
                                          {0.7, 1, 1},
                                          {0.88, 1.08, 0.9},
                                          {1.0, 1, 1}}));
                break;
            case Motion::Head:
                a.rotate(b.name, rotateKeys(scaled(6), b.sign));
                break;
            case Motion::Tail:
                a.rotate(b.name, rotateKeys(scaled(25), b.sign));
                break;
            case Motion::LegA:
                a.rotate(b.name, rotateKeys(scaled(25), b.sign));
                break;
            case Motion::LegB:
                a.rotate(b.name, rotateKeys(scaled(-25), b.sign));
                break;
            case Motion::Arm:
            case Motion::WaveArm:
                a.rotate(b.name, rotateKeys(scaled(70), b.sign));
                break;
            case Motion::Wing:
                a.rotate(b.name, swing(f, {0, 40, 0, 40, 0, 40, 0}, b.sign));
                break;
            case Motion::WingPair:
                a.scale(b.name, pairKeys({{0, 1, 1},
                                          {f, 0.4, 1},
                                          {2 * f, 1, 1},
                                          {3 * f, 0.4, 1},
                                          {4 * f, 1, 1},
                                          {5 * f, 0.4, 1},
                                          {1.0, 1, 1}}));
                break;
            case Motion::Ear:
                a.rotate(b.name, rotateKeys(scaled(25), b.sign));
                break;
            case Motion::Wheel:
                a.rotate(b.name, wheelTurn(1.0, 4));
                break;
            case Motion::Feeler:
                a.rotate(b.name, rotateKeys(scaled(-15), b.sign));
                break;
            case Motion::Eyes:
            case Motion::None:
                break;
        }
    }
}

void addWave(SkeletonWriter& w, const PictureDesc& p) {
    AnimationBuilder& a = w.animation("anim3");
    // Four steps of s and five of t both fill 1.2 s, so tracks on either beat come round together.
    const double s = 0.3;  // the 1.2 s dance in four beats
    const double t = 0.24;
    // The whole character sways about its feet; one on wheels would sink a wheel into the ground,
    // so it only bounces.
    const bool onWheels = std::any_of(p.bones.begin(), p.bones.end(),
                                      [](const BoneDesc& b) { return b.motion == Motion::Wheel; });
    if (!onWheels) a.rotate(rootBone(p), swing(s, {0, 5, 0, -5, 0}));
    for (const BoneDesc& b : p.bones) {
        switch (b.motion) {
            case Motion::Body:
                a.translate(b.name,
                            pairKeys({{0, 0, 0}, {s, 0, 10}, {2 * s, 0, 0}, {3 * s, 0, 10}, {4 * s, 0, 0}}));
                break;
            case Motion::Head:
                a.rotate(b.name, swing(s, {0, 8, 0, -8, 0}, b.sign));
                break;
            case Motion::Tail:
                a.rotate(b.name, swing(t, {0, 25, -25, 25, -25, 0}, b.sign));
                break;
            case Motion::LegA:
                a.rotate(b.name, swing(s, {0, 12, 0, -12, 0}, b.sign));
                break;
            case Motion::LegB:
                a.rotate(b.name, swing(s, {0, -12, 0, 12, 0}, b.sign));
                break;
            case Motion::Arm:
                a.rotate(b.name, swing(s, {0, 20, 0, 20, 0}, b.sign));
                break;
            case Motion::WaveArm:
                // The uneven times rule out swing: the arm rises to 150 in 0.3 s, waves between
                // 150 and 115 every 0.2 s, then comes down in the last 0.3 s.
                a.rotate(
                    b.name,
                    rotateKeys({{0, 0}, {0.3, 150}, {0.5, 115}, {0.7, 150}, {0.9, 115}, {1.2, 0}}, b.sign));
                break;
            case Motion::Wing:
                a.rotate(b.name, swing(t, {0, 70, 35, 70, 35, 0}, b.sign));
                break;
            case Motion::WingPair:
                a.scale(b.name,
                        pairKeys({{0, 1, 1}, {s, 0.3, 1}, {2 * s, 1, 1}, {3 * s, 0.3, 1}, {4 * s, 1, 1}}));
                break;
            case Motion::Ear:
                a.rotate(b.name, swing(s, {0, 15, 0, 15, 0}, b.sign));
                break;
            case Motion::Wheel:
                a.rotate(b.name, swing(s, {0, -60, 0, 60, 0}));
                break;
            case Motion::Feeler:
                a.rotate(b.name, swing(t, {0, 12, -12, 12, -12, 0}, b.sign));
                break;
            case Motion::Eyes:
                a.scale(b.name, blink(0.5));
                break;
            case Motion::None:
                break;
        }
    }
}

// Everything returns to rest by 1.6 s. A new motion that should stir while idle needs its own
// case, since the default branch gives it no keys.
void addIdle(SkeletonWriter& w, const PictureDesc& p) {
    AnimationBuilder& a = w.animation("stop");
    for (const BoneDesc& b : p.bones) {
        switch (b.motion) {
            case Motion::Body:
                a.scale(b.name, pairKeys({{0, 1, 1}, {0.8, 1.015, 1.035}, {1.6, 1, 1}}));
                break;
            case Motion::Tail:
                a.rotate(b.name, swing(0.8, {0, 6, 0}, b.sign));
                break;
            case Motion::Feeler:
                a.rotate(b.name, swing(0.8, {0, 5, 0}, b.sign));
                break;
            case Motion::Eyes:
                a.scale(b.name, blink(1.1));
                break;
            default:
                break;
        }
    }
}

// The bones to animate so that each shown piece moves once: the pieces' bones without those whose
// ancestor is animated too.
std::vector<std::string> topBones(const PictureDesc& p, const std::set<std::string>& pieces) {
    std::set<std::string> bones;
    for (const PieceDesc& piece : p.pieces) {
        if (pieces.count(piece.name)) bones.insert(piece.bone);
    }
    // The empty answer, for a bone without a parent or an unknown name, ends the climb below.
    // Parents must not form a loop, or the climb would never stop.
    auto parentOf = [&](const std::string& bone) -> std::string {
        for (const BoneDesc& b : p.bones) {
            if (b.name == bone) return b.parent;
        }
        return {};
    };
    std::vector<std::string> out;
    for (const BoneDesc& b : p.bones) {  // in bone order, so the file is stable
        if (!bones.count(b.name)) continue;
        bool covered = false;
        // Climbs past the direct parent, so an unshown bone in between does not hide an animated
        // ancestor. If a body and its child head both popped to 1.12, the head would reach about
        // 1.25.
        for (std::string up = parentOf(b.name); !up.empty(); up = parentOf(up))
            covered |= bones.count(up) > 0;
        if (!covered) out.push_back(b.name);
    }
    return out;
}

// The slots a step's animations show: its pieces, and the eyes with the piece they sit on.
std::set<std::string> shownWith(const PictureDesc& p, const std::vector<std::string>& step) {
    std::set<std::string> shown(step.begin(), step.end());
    // An empty eyes name means there are none to add. Without this line hideOthers would blank the
    // eyes in a step that lists only their host.
    if (!p.eyes.empty() && shown.count(p.eyesHost)) shown.insert(p.eyes);
    return shown;
}

// Whether a piece has line art and a white shape: every piece a step draws has.
bool hasLineArt(const PictureDesc& p, const std::string& piece) {
    // A piece that no step draws gets false, which keeps hideOthers from keying companion slots
    // for it.
    for (const auto& step : p.steps) {
        if (std::find(step.begin(), step.end(), piece) != step.end()) return true;
    }
    return false;
}

// Hides every piece, line art and white shape slot not named in `shown` (hint slots start empty).
void hideOthers(AnimationBuilder& a, const PictureDesc& p, const std::set<std::string>& shown) {
    // A key at time 0 without an attachment empties the slot from the start; slots named in shown
    // get no key here. The set may hold companion names too, so passing only line art names hides
    // the pieces themselves.
    for (const PieceDesc& piece : p.pieces) {
        if (!shown.count(piece.name)) a.attachment(piece.name, {{0, std::nullopt}});
        if (!hasLineArt(p, piece.name)) continue;
        for (const std::string& companion : {lineArtName(piece.name), underlayName(piece.name)}) {
            if (!shown.count(companion)) a.attachment(companion, {{0, std::nullopt}});
        }
    }
}

}  // namespace

std::string stepAnimationName(int k) { return "step" + std::to_string(k); }
std::string lineArtAnimationName(int k) { return "line" + std::to_string(k); }
std::string underlayAnimationName(int k) { return "fill" + std::to_string(k); }

void addActionAnimations(SkeletonWriter& writer, const PictureDesc& picture) {
    addIdle(writer, picture);
    addWalk(writer, picture);
    addJump(writer, picture);
    addWave(writer, picture);
}

// The bone to scale is found through the piece called picture.eyes, so that name must match a
// piece. The blink is over at 0.3 s.
void addBlinkAnimation(SkeletonWriter& writer, const PictureDesc& picture) {
    AnimationBuilder& a = writer.animation("act0");
    hideOthers(a, picture, {picture.eyes});
    a.attachment(picture.eyes, {{0, picture.eyes}});
    for (const PieceDesc& piece : picture.pieces) {
        if (piece.name == picture.eyes) a.scale(piece.bone, blink(0.04));
    }
}

void addStepAnimations(SkeletonWriter& writer, const PictureDesc& picture) {
    // k counts from 0 while the animation names count from 1. Each step needs at least one piece,
    // since its front is read below.
    for (std::size_t k = 0; k < picture.steps.size(); ++k) {
        AnimationBuilder& a = writer.animation(stepAnimationName(static_cast<int>(k) + 1));
        const std::set<std::string> shown = shownWith(picture, picture.steps[k]);
        hideOthers(a, picture, shown);
        // Only the last byte, the alpha, changes, so the slots fade in over 0.25 s without a tint.
        for (const std::string& slot : shown) {
            a.colour(slot, {{0, 0xffffff00u, kEase}, {0.25, 0xffffffffu, kEase}});
        }
        // Only the topmost bones pop, and the pieces below follow them. Scale and wobble are both
        // at rest by 0.7 s, ahead of the attachment key at 0.8 s.
        for (const std::string& bone : topBones(picture, shown)) {
            a.scale(bone, pairKeys({{0, 0.6, 0.6}, {0.3, 1.12, 1.12}, {0.5, 0.95, 0.95}, {0.7, 1, 1}}));
            a.rotate(bone, rotateKeys({{0, 0}, {0.3, 6}, {0.5, -4}, {0.7, 0}}));
        }
        // The step engine opens the step 0.8 s after the introduction starts.
        a.attachment(picture.steps[k].front(), {{0.8, picture.steps[k].front()}});
    }
    // The line art of the pieces shown so far, over everything while the child draws, and their
    // white shapes, under everything.
    std::set<std::string> lines, shapes;
    // Both sets live outside the loop and only grow: with steps {body} and {head}, line1 keeps the
    // body's line art and line2 that of both. Inserting after hideOthers would leave each
    // animation one step behind.
    for (std::size_t k = 0; k < picture.steps.size(); ++k) {
        for (const std::string& piece : picture.steps[k]) {
            lines.insert(lineArtName(piece));
            shapes.insert(underlayName(piece));
        }
        hideOthers(writer.animation(lineArtAnimationName(static_cast<int>(k) + 1)), picture, lines);
        hideOthers(writer.animation(underlayAnimationName(static_cast<int>(k) + 1)), picture, shapes);
    }
    if (!picture.demonstration) return;
    // The demonstration: a light glow along the first step's lines, pulsing, over nothing else.
    AnimationBuilder& demo = writer.animation("add1_1");
    // The empty set hides each piece with its line art and white shape. hideOthers does not touch
    // hint slots, so the loop below fills them.
    hideOthers(demo, picture, {});
    for (const std::string& piece : picture.steps.front()) {
        const std::string hint = hintName(piece);
        demo.attachment(hint, {{0, hint}});
        // Faint to full and back in 1.6 s, ending on the starting value so a repeat shows no jump.
        demo.colour(hint, {{0, 0xffffff30u, kEase}, {0.8, 0xffffffffu, kEase}, {1.6, 0xffffff30u, kEase}});
    }
}

}  // namespace content::follow
