// Pieces the home skeletons share: a face that blinks (two attachments of one slot), twinkling
// stars that only show while an animation lights them, and the keyframe shapes the characters move
// with (a swing back and forth, a hop).
#pragma once

#include <string>
#include <vector>

#include "content/common/SkeletonWriter.h"

namespace content::home {

// Adds the regions `slot` (eyes open) and `slot` + "_blink" (eyes shut), the slot on `bone` with
// the open face, and both attachments centred at (x, y). `size` is the face's width. Without a
// mouth the face is eyes and cheeks only (the animals' muzzles carry their own).
void addFace(SkeletonWriter& w, const std::string& slot, const std::string& bone, double x, double y,
             double size, bool mouth = true);
// Shuts the face's eyes at `time` for a moment.
void blinkAt(std::vector<AttachmentKey>& keys, const std::string& slot, double time);

// Adds one twinkle star per position (bones and slots "twinkle1", "twinkle2", ... under `parent`),
// not shown in the setup pose (so they stay out of the figure's bounding box).
void addTwinkles(SkeletonWriter& w, const std::string& parent, const std::vector<std::pair<double, double>>& at);
// Lights the twinkles one after the other across `duration`, growing and fading each.
void twinkle(AnimationBuilder& a, int count, double duration);

// Rotate keys swinging from 0 to +angle, back through 0 to -angle and home, over `duration`.
std::vector<RotateKey> swing(double angle, double duration, double start = 0);
// Translate keys: up by `height` (drifting `drift` sideways at the top) and back down with a little
// dip at the landing.
std::vector<VectorKey> hop(double height, double start, double duration, double drift = 0);

}  // namespace content::home
