// The promotion picture: four jigsaw pieces and a few stars on a rounded card.
#include "content/follow/Promotion.h"

#include <cmath>

#include "content/common/Canvas.h"
#include "content/common/Pack.h"
#include "content/follow/Art.h"
#include "content/follow/Catalogue.h"

namespace content::follow {
namespace {

// A jigsaw piece: a square with a knob on its right and one on its top, y up.
void jigsawPiece(Art& a, double x, double y, double side, double degrees, Rgb colour) {
    // The path is built in a moved and turned frame; cairo keeps the path when the saved state is
    // restored, so the fill after it runs in the card's own frame.
    cairo_t* cr = a.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    const double h = side / 2, knob = side * 0.17;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -h, -h);
    cairo_line_to(cr, h, -h);
    cairo_line_to(cr, h, -knob);
    // The centre lies 0.6 of a radius outside the edge and the sweep covers 270 degrees, leaving a
    // narrower neck: for side 110 the radius is 18.7 and the knob stands 29.9 proud.
    cairo_arc(cr, h + knob * 0.6, 0, knob, -M_PI * 0.75, M_PI * 0.75);
    cairo_line_to(cr, h, h);
    cairo_line_to(cr, knob, h);
    cairo_arc(cr, 0, h + knob * 0.6, knob, -M_PI * 0.25, M_PI * 1.25);
    cairo_line_to(cr, -h, h);
    cairo_close_path(cr);
    cairo_restore(cr);
    a.fill(colour);
    a.circle(x - side * 0.12, y + side * 0.12, side * 0.09).fill(kWhite);
}

void star(Art& a, double cx, double cy, double r, Rgb colour) {
    std::vector<Pt> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between the tips at r and
        // the notches at 0.45 r.
        const double angle = M_PI / 2 + i * M_PI / 5, radius = i % 2 ? r * 0.45 : r;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    a.polygon(points).fill(colour);
}

}  // namespace

void writePromotionImage(Pack& pack) {
    Canvas card(400, 320);
    // Flips the card to y up: y = 320 lands on the top row.
    cairo_translate(card.cr(), 0, 320);
    cairo_scale(card.cr(), 1, -1);
    Art a(card.cr());
    a.box(200, 160, 380, 300, 40).fill(Rgb::hex(0x9ED8F5));
    // Later pieces cover earlier ones where a knob reaches under its neighbour.
    jigsawPiece(a, 130, 200, 110, -8, Rgb::hex(0xF25C54));
    jigsawPiece(a, 262, 205, 110, 6, Rgb::hex(0xF7C948));
    jigsawPiece(a, 125, 88, 100, 10, Rgb::hex(0x5CC36B));
    jigsawPiece(a, 262, 92, 100, -5, Rgb::hex(0x9A6CD8));
    star(a, 340, 275, 22, Rgb::hex(0xFFE066));
    star(a, 52, 265, 16, Rgb::hex(0xFFFFFF));
    star(a, 340, 40, 14, Rgb::hex(0xFFFFFF));
    pack.writePng(kPromotionImage, card.surface());
}

}  // namespace content::follow
