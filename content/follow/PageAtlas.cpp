// Shelf packing of a picture's pieces and the page, atlas and atlas description written from it.
#include "content/follow/PageAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "content/common/JsonText.h"

namespace content::follow {
namespace {
// Places the regions of one picture on a page 1024 pixels wide, then writes the page image, the
// text atlas and the JSON description from that single placement. The constructor fills rects_ and
// the page size; the writers only read them, so they can run in any order. Entry i of rects_
// belongs to entry i of the piece vector, which is held by reference and has to stay alive and
// unchanged while a writer runs.
constexpr int kPageWidth = 1024;
constexpr int kPadding = 4;  // clear pixels between regions: 2 on the half-size preview page
}  // namespace

PageAtlas::PageAtlas(const std::vector<CutPiece>& pieces, std::size_t pieceCount)
    : pieces_(pieces), pieceCount_(pieceCount), rects_(pieces.size()) {
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    // Only indices are sorted, so rects_ keeps the caller's order; pieces of equal height keep it
    // too, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pieces[a].height > pieces[b].height; });
    int x = kPadding, y = kPadding, shelf = 0;
    for (std::size_t i : order) {
        // A turned region covers height x width of the page; the cutter makes those square.
        const int w = pieces[i].width, h = pieces[i].height;
        // The widest piece that fits is 1024 - 8 = 1016 pixels; a wider one would overrun even an
        // empty shelf.
        if (w + 2 * kPadding > kPageWidth)
            throw std::runtime_error("piece " + pieces[i].name + " is too wide");
        if (x + w + kPadding > kPageWidth) {
            x = kPadding;
            // After a first shelf 300 pixels high, the next one starts at y 4 + 300 + 4 = 308.
            y += shelf + kPadding;
            shelf = 0;
        }
        rects_[i] = {x, y, w, h};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    width_ = kPageWidth;
    // Rounding up to a multiple of 4 keeps the halved height whole and even: y 4 and shelf 202
    // need 210, which becomes 212 and halves to 106.
    height_ = (y + shelf + kPadding + 3) / 4 * 4;
}

SurfacePtr PageAtlas::page(double scale) const {
    SurfacePtr full(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    cairo_t* cr = cairo_create(full.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const PageRect& r = rects_[i];
        cairo_save(cr);
        if (pieces_[i].storedTurned) {
            // Turned 90 degrees clockwise: the upright top-left pixel lands at the rectangle's top-right.
            cairo_translate(cr, r.x + r.width, r.y);
            // A piece's point (u, v) now lands at (x + width - v, y + u), inside the rectangle
            // only because turned regions are square.
            cairo_rotate(cr, M_PI / 2);
        } else {
            cairo_translate(cr, r.x, r.y);
        }
        // Cairo ties a source to the matrix in force at this call, so it has to follow the
        // translation and rotation.
        cairo_set_source_surface(cr, pieces_[i].pixels.get(), 0, 0);
        cairo_rectangle(cr, 0, 0, pieces_[i].width, pieces_[i].height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(full.get());
    if (scale == 1.0) return full;

    // At 0.5 both products are whole, so the cast drops nothing and the size agrees with the one
    // atlasText rounds.
    const int w = static_cast<int>(width_ * scale), h = static_cast<int>(height_ * scale);
    SurfacePtr small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* sc = cairo_create(small.get());
    cairo_scale(sc, scale, scale);
    cairo_set_source_surface(sc, full.get(), 0, 0);
    // The filter belongs to the pattern installed just above, so the order of these two calls
    // matters.
    cairo_pattern_set_filter(cairo_get_source(sc), CAIRO_FILTER_GOOD);
    cairo_paint(sc);
    cairo_destroy(sc);
    cairo_surface_flush(small.get());
    return small;
}

std::string PageAtlas::atlasText(const std::string& pageName, double scale) const {
    // Even corners and sizes halve exactly: x 130 is listed as 65, where the half-size page holds
    // the region.
    auto scaled = [&](int v) { return std::to_string(static_cast<int>(std::lround(v * scale))); };
    std::string out = pageName + "\n";
    out += "size: " + scaled(width_) + "," + scaled(height_) + "\n";
    out += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const PageRect& r = rects_[i];
        const CutPiece& p = pieces_[i];
        out += p.name + "\n";
        out += std::string("  rotate: ") + (p.storedTurned ? "true" : "false") + "\n";
        out += "  xy: " + scaled(r.x) + ", " + scaled(r.y) + "\n";
        out += "  size: " + scaled(p.width) + ", " + scaled(p.height) + "\n";
        out += "  orig: " + scaled(p.width) + ", " + scaled(p.height) + "\n";
        out += "  offset: 0, 0\n  index: -1\n";
    }
    return out;
}

std::string PageAtlas::descriptionJson() const {
    JsonArray pics;
    // The skeleton's own regions follow the pieces in the same vector, so pieceCount_ must not
    // exceed its length.
    for (std::size_t i = 0; i < pieceCount_; ++i) {
        const PageRect& r = rects_[i];
        JsonObject pic;
        pic.set("name", pieces_[i].name)
            .set("x", r.x)
            .set("y", r.y)
            .set("width", r.width)
            .set("height", r.height)
            .set("rotate", pieces_[i].storedTurned ? 1 : 0);
        pics.add(pic);
    }
    JsonObject root;
    root.set("picCount", static_cast<int>(pieceCount_)).set("pics", pics);
    return root.text();
}

}  // namespace content::follow
