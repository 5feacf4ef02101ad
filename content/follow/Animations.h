// The animations every guided-drawing character carries, made from its bones' motions:
//   "stop"                   idle breathing, ending in the setup pose (the picture list shows it once);
//   "anim1", "anim2", "anim3" walk, jump and wave, the three actions of play mode (looped);
//   "act0"                   the eyes blink while every other slot is hidden (the eye skeleton);
//   "step1" ... "stepN"      a step's introduction: only that step's pieces, popping into place;
//   "line1" ... "lineN"      the line art of the pieces of steps 1 ... k alone, laid over the pieces
//                            while the child draws step k;
//   "fill1" ... "fillN"      their white shapes alone, laid under the pieces meanwhile;
//   "add1_1"                 (optional) the first step's demonstration: a light glow pulsing along
//                            its pieces' lines, which never hides the child's strokes.
// The introductions end in the setup pose, since the step engine leaves the skeleton lying under the
// pieces of the step while the child draws.
#pragma once

#include <string>

#include "content/common/SkeletonWriter.h"
#include "content/follow/Picture.h"

namespace content::follow {

// "step" + k, k counted from 1: the name listed in the skin step file's "acts".
std::string stepAnimationName(int k);
// "line" + k and "fill" + k.
std::string lineArtAnimationName(int k);
std::string underlayAnimationName(int k);

void addActionAnimations(SkeletonWriter& writer, const PictureDesc& picture);
void addBlinkAnimation(SkeletonWriter& writer, const PictureDesc& picture);
void addStepAnimations(SkeletonWriter& writer, const PictureDesc& picture);

}  // namespace content::follow
