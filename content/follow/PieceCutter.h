// PieceCutter: paints one piece of a character and cuts it out as the rectangle that becomes its page
// region, its atlas-description entry, its skeleton attachment and its skin layout node. The
// rectangle is the piece's opaque pixels plus a margin, even-sized (so it halves exactly for the
// preview page), square when the piece is stored turned or sits at a slant (so the turned artwork
// still fits the square the step engine draws it into).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "content/follow/Picture.h"

namespace content::follow {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct CutPiece {
    std::string name;
    std::string bone;
    int width = 0, height = 0;  // the region, upright
    Pt centre;                  // in character coordinates
    double rotation = 0;        // counter-clockwise degrees in the setup pose
    bool storedTurned = false;
    SurfacePtr pixels;  // width x height, upright, premultiplied ARGB
    // The same rectangle of the piece's line art (its ink, less what the pieces in front of it
    // cover in the setup pose); empty unless asked for.
    SurfacePtr ink;

    // The four corners in character coordinates (for the steps' views).
    std::vector<Pt> corners() const;
};

// `pivot`: the point the piece turns about when it has a rotation (its bone's joint). With
// `withInk`, also cuts the piece's line art, masked by the pieces `inFront`.
CutPiece cutPiece(const PieceDesc& desc, Pt pivot, bool withInk = false,
                  const std::vector<const PieceDesc*>& inFront = {});

}  // namespace content::follow
