// PictureWriter: every file of one guided-drawing picture n, from its PictureDesc:
//   boss/spine<n>.png, .atlas, .json          page, skeleton atlas, skeleton
//   boss/spine<n>_atlas.json                  the step engine's atlas description
//   boss/spine<n>_small.png, .atlas, .json    the picture list's preview (half-size page)
//   boss/spine<n>_draw.json                   placement file, when the picture asks for one
//   spine_skin/skin_spine<n>.json, .csb       skin step file and skin layout
//   music/spine<n>.mp3                        the character's jingle in play mode
#pragma once

#include "content/follow/Picture.h"

namespace content {
class Pack;
}

namespace content::follow {

// Throws std::runtime_error when the description breaks the step engine's rules (a step naming an
// unknown piece, a piece name without "pic", percent missing for a step, ...).
void checkPicture(const PictureDesc& picture);

void writePicture(Pack& pack, const PictureDesc& picture);

}  // namespace content::follow
