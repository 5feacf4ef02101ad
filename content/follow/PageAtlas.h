// PageAtlas: where a picture's pieces lie on its page. One placement serves the three files that
// must agree rectangle for rectangle: the page image itself, the skeleton's text atlas and the
// step engine's atlas description ("boss/spine<n>_atlas.json"). The preview's page is the same
// page at half size, with its own atlas.
#pragma once

#include <string>
#include <vector>

#include "content/follow/PieceCutter.h"

namespace content::follow {

struct PageRect {
    int x = 0, y = 0;           // top-left on the page, y down
    int width = 0, height = 0;  // pixels the region covers on the page (turned regions are square)
};

class PageAtlas {
public:
    // Packs the regions on shelves, tallest first; every corner and size is even. The first
    // `pieceCount` regions are the step engine's pieces, the rest only the skeleton's.
    PageAtlas(const std::vector<CutPiece>& regions, std::size_t pieceCount);

    int width() const { return width_; }
    int height() const { return height_; }
    const PageRect& rect(std::size_t piece) const { return rects_[piece]; }

    // The page at full size, or halved (`scale` 0.5) for the preview; turned regions are stored
    // turned 90 degrees clockwise. The caller owns the surface.
    SurfacePtr page(double scale) const;
    // The skeleton atlas of that page ("spine3.png" or "spine3_small.png").
    std::string atlasText(const std::string& pageName, double scale) const;
    // {"picCount":n,"pics":[{"name","x","y","width","height","rotate"}...]} in stacking order, for
    // the pieces only.
    std::string descriptionJson() const;

private:
    const std::vector<CutPiece>& pieces_;
    std::size_t pieceCount_;
    std::vector<PageRect> rects_;
    int width_ = 0, height_ = 0;
};

}  // namespace content::follow
