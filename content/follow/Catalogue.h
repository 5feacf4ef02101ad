// The guided-drawing catalogue "data/follow.json" (scrambled): the groups' order ("sort"), one entry
// per picture ("anims": fee, type, order, tip), the promotion entries ("newgames") and the entry the
// picture list starts on ("middle"). The game finds picture n at place n of "anims", so a number the
// content version lacks (one kept for a picture a later update brings) holds a reserved entry of
// type 0 that the picture list leaves out.
#pragma once

#include <string>
#include <vector>

#include "content/follow/Picture.h"

namespace content {
class Pack;
}

namespace content::follow {

// The promotion picture every "newgames" entry shows; written by writePromotionImage.
extern const char* const kPromotionImage;

std::string catalogueJson(const std::vector<PictureDesc>& pictures);
void writeCatalogue(Pack& pack, const std::vector<PictureDesc>& pictures);

}  // namespace content::follow
