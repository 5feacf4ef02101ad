// Paints a piece on a large scratch surface in its own (possibly turned) frame and cuts out its
// rectangle.
#include "content/follow/PieceCutter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace content::follow {
namespace {

// The scratch surface covers character x -1000 ... 1000 and y -300 ... 1400.
constexpr int kScratchW = 2000, kScratchH = 1700;
// Character (0, 0) falls on scratch pixel (1000, 1400); y grows upwards, so y = 300 is row 1100.
constexpr double kOriginX = 1000, kOriginY = 1400;
constexpr int kMargin = 3;  // clear pixels kept around the artwork, so the outline's smoothing survives

// Counter-clockwise where y points up: (10, 0) turned by 90 degrees becomes (0, 10).
Pt turn(Pt p, double degrees) {
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

int evenUp(int v) { return v + (v & 1); }

// A scratch surface with `paint` run on it in the piece's own frame: character coordinates, turned
// back by the piece's rotation about the pivot, so the region holds it upright.
SurfacePtr paintScratch(const PieceDesc& desc, Pt pivot, const std::function<void(cairo_t*)>& paint) {
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScratchW, kScratchH));
    cairo_t* cr = cairo_create(scratch.get());
    cairo_translate(cr, kOriginX, kOriginY);
    cairo_scale(cr, 1, -1);
    if (desc.rotation != 0) {
        cairo_translate(cr, pivot.x, pivot.y);
        cairo_rotate(cr, -desc.rotation * M_PI / 180.0);
        cairo_translate(cr, -pivot.x, -pivot.y);
    }
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scratch.get());
    return scratch;
}

SurfacePtr cropped(cairo_surface_t* scratch, int x0, int y0, int w, int h) {
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* copy = cairo_create(out.get());
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy, scratch, -x0, -y0);
    cairo_paint(copy);
    cairo_destroy(copy);
    cairo_surface_flush(out.get());
    return out;
}

}  // namespace

// Starts at the lower left of the upright region and goes counter-clockwise. For a slanted piece
// these are the corners of the enlarged square, not of the artwork.
std::vector<Pt> CutPiece::corners() const {
    std::vector<Pt> out;
    for (Pt d : {Pt{-1, -1}, Pt{1, -1}, Pt{1, 1}, Pt{-1, 1}}) {
        Pt r = turn({d.x * width / 2.0, d.y * height / 2.0}, rotation);
        out.push_back({centre.x + r.x, centre.y + r.y});
    }
    return out;
}

CutPiece cutPiece(const PieceDesc& desc, Pt pivot, bool withInk,
                  const std::vector<const PieceDesc*>& inFront) {
    SurfacePtr scratch = paintScratch(desc, pivot, [&](cairo_t* cr) {
        Art art(cr);
        desc.paint(art);
    });

    const unsigned char* data = cairo_image_surface_get_data(scratch.get());
    const int stride = cairo_image_surface_get_stride(scratch.get());
    auto alphaAt = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24;
    };
    int minX = kScratchW, minY = kScratchH, maxX = -1, maxY = -1;
    for (int y = 0; y < kScratchH; ++y) {
        for (int x = 0; x < kScratchW; ++x) {
            if (alphaAt(x, y) == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) throw std::runtime_error("piece " + desc.name + " paints nothing");
    if (minX == 0 || minY == 0 || maxX == kScratchW - 1 || maxY == kScratchH - 1) {
        throw std::runtime_error("piece " + desc.name + " reaches past the drawing area");
    }

    int x0 = minX - kMargin, y0 = minY - kMargin;
    int w = evenUp(maxX + 1 + kMargin - x0), h = evenUp(maxY + 1 + kMargin - y0);
    const bool slanted = std::fmod(desc.rotation, 90.0) != 0.0;
    if (desc.storedTurned || slanted) {
        int side = std::max(w, h);
        if (slanted) {
            // Turned by any angle about its centre, every opaque pixel must stay inside the square.
            const double cx = x0 + w / 2.0, cy = y0 + h / 2.0;
            double radius = 0;
            for (int y = minY; y <= maxY; ++y) {
                for (int x = minX; x <= maxX; ++x) {
                    if (alphaAt(x, y) != 0) radius = std::max(radius, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
                }
            }
            side = std::max(side, evenUp(static_cast<int>(std::ceil(2 * radius)) + 2));
        }
        x0 -= (side - w) / 2;
        y0 -= (side - h) / 2;
        w = h = side;
    }

    CutPiece piece;
    piece.name = desc.name;
    piece.bone = desc.bone;
    piece.width = w;
    piece.height = h;
    piece.rotation = desc.rotation;
    piece.storedTurned = desc.storedTurned;
    const Pt inFrame = {x0 + w / 2 - kOriginX, kOriginY - (y0 + h / 2)};
    const Pt fromPivot = turn({inFrame.x - pivot.x, inFrame.y - pivot.y}, desc.rotation);
    piece.centre = desc.rotation != 0 ? Pt{pivot.x + fromPivot.x, pivot.y + fromPivot.y} : inFrame;

    piece.pixels = cropped(scratch.get(), x0, y0, w, h);
    if (withInk) {
        SurfacePtr ink = paintScratch(desc, pivot, [&](cairo_t* cr) {
            Art lines(cr, Art::Layer::Ink);
            desc.paint(lines);
            // The pieces in front hide the lines they cover.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            Art cover(cr);
            for (const PieceDesc* front : inFront) front->paint(cover);
        });
        piece.ink = cropped(ink.get(), x0, y0, w, h);
    }
    return piece;
}

}  // namespace content::follow
