// SkinFiles: the step engine's per-picture files besides the atlas description:
//   the skin step file "spine_skin/skin_spine<n>.json" (steps, percent, acts, noclear, headleft, haseye);
//   the skin layout "spine_skin/skin_spine<n>.csb": under "Panel_root", one node per piece (its centre
//   relative to the skeleton's origin and the clockwise rotation it is drawn at) in stacking order,
//   then "Node_step1" ... whose position and scale are each step's view;
//   the optional placement file "boss/spine<n>_draw.json" (the pieces' centres in an editor's frame).
#pragma once

#include <string>
#include <vector>

#include "content/follow/Picture.h"
#include "content/follow/PieceCutter.h"

namespace content {
class Pack;
}

namespace content::follow {

// Pieces that no step draws: their artwork stays as it is in the finished drawing.
std::vector<std::string> untouchedPieces(const PictureDesc& picture);

std::string skinStepJson(const PictureDesc& picture);
void writeSkinLayout(Pack& pack, const PictureDesc& picture, const std::vector<CutPiece>& pieces);
std::string placementJson(const std::vector<CutPiece>& pieces);

// The clockwise degrees the step engine shows a piece at: its setup rotation, plus the quarter turn
// that makes a region stored turned upright again.
double layoutRotation(const CutPiece& piece);

}  // namespace content::follow
