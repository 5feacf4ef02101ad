// Rig: the skeleton JSON of a guided-drawing picture. Bones are placed at their joints with no setup
// rotation, every piece is one slot of the same name showing the region of the same name (its line
// art and hint slots follow it, on the same bone and in the same rectangle), centred
// where the piece was cut and turned by the piece's rotation; the animations come from
// Animations.h. The page and atlas are written by PageAtlas, not by the SkeletonWriter, because the
// step engine's atlas description fixes every region's rectangle.
#pragma once

#include <string>
#include <vector>

#include "content/follow/Picture.h"
#include "content/follow/PieceCutter.h"

namespace content::follow {

// `regions`: the pieces, and their line art and hints (Picture.h), which are slots of their own.
std::string skeletonJson(const PictureDesc& picture, const std::vector<CutPiece>& regions);

// The joint of a named bone (throws for an unknown name).
Pt boneJoint(const PictureDesc& picture, const std::string& bone);

}  // namespace content::follow
