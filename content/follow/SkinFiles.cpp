// The skin step file, the skin layout with its step views, and the placement file.
#include "content/follow/SkinFiles.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "content/common/JsonText.h"
#include "content/common/LayoutWriter.h"
#include "content/common/Pack.h"
#include "content/follow/Animations.h"

namespace content::follow {
namespace {

// The part of the screen a step's pieces should fill once zoomed: right of the scene's buttons,
// left of the pen panel (from x = 1118) and above the step buttons; and the zoom's bounds. The
// step engine puts a step node's position at the screen's centre, so the node is shifted by the
// gap between that centre and this area's, divided by the zoom.
constexpr double kViewWidth = 880, kViewHeight = 540;
constexpr double kViewCentreX = 630, kViewCentreY = 430;
constexpr double kScreenCentreX = 667, kScreenCentreY = 375;
constexpr double kMinZoom = 0.5, kMaxZoom = 1.6;
// Where the placement file's frame has the skeleton's origin.
constexpr double kPlacementX = 400, kPlacementY = 60;

double round2(double v) { return std::round(v * 100) / 100; }

// Returns a reference into the caller's vector, so it holds only while that vector is unchanged.
// The throw stops the layout when a step's name matches no cut piece.
const CutPiece& pieceNamed(const std::vector<CutPiece>& pieces, const std::string& name) {
    for (const CutPiece& p : pieces) {
        if (p.name == name) return p;
    }
    throw std::runtime_error("a step names unknown piece " + name);
}

}  // namespace

// The set only answers whether a step names a piece; the result keeps the order of picture.pieces.
// For the fish, whose steps name the body, tail and fins, it is just pic_eyes, while the car's
// steps cover every piece and give an empty list.
std::vector<std::string> untouchedPieces(const PictureDesc& picture) {
    std::set<std::string> drawn;
    for (const auto& step : picture.steps) drawn.insert(step.begin(), step.end());
    std::vector<std::string> out;
    for (const PieceDesc& p : picture.pieces) {
        if (!drawn.count(p.name)) out.push_back(p.name);
    }
    return out;
}

std::string skinStepJson(const PictureDesc& picture) {
    JsonArray steps, percent, acts;
    for (std::size_t k = 0; k < picture.steps.size(); ++k) {
        JsonArray names;
        for (const std::string& name : picture.steps[k]) names.add(name);
        steps.add(names);
        // A percent list shorter than the steps makes at() throw here; surplus entries are
        // ignored.
        percent.add(picture.percent.at(k));
        acts.add(stepAnimationName(static_cast<int>(k) + 1));
    }
    JsonObject root;
    root.set("steps", steps).set("percent", percent).set("acts", acts);
    const std::vector<std::string> untouched = untouchedPieces(picture);
    if (!untouched.empty()) {
        JsonArray noclear;
        for (const std::string& name : untouched) noclear.add(name);
        root.set("noclear", noclear);
    }
    // Each flag is written only for the exception: makeDuck's headLeft gives headleft 1, makeCar's
    // cleared eyeSkeleton gives haseye 0, and otherwise the key is absent.
    if (picture.headLeft) root.set("headleft", 1);
    if (!picture.eyeSkeleton) root.set("haseye", 0);
    return root.text();
}

// A piece with rotation 30 gives -30, or -120 when its region is stored turned.
double layoutRotation(const CutPiece& piece) { return -piece.rotation - (piece.storedTurned ? 90.0 : 0.0); }

void writeSkinLayout(Pack& pack, const PictureDesc& picture, const std::vector<CutPiece>& pieces) {
    LayoutEntry panel = LayoutEntry::node("Panel_root");
    for (const CutPiece& p : pieces) {
        LayoutEntry node = LayoutEntry::node(p.name).position(round2(p.centre.x), round2(p.centre.y));
        const double rotation = layoutRotation(p);
        if (rotation != 0) node.rotation(round2(rotation));
        panel.add(node);
    }
    for (std::size_t k = 0; k < picture.steps.size(); ++k) {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const std::string& name : picture.steps[k]) {
            for (const Pt& c : pieceNamed(pieces, name).corners()) {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            }
        }
        const double fit = std::min(kViewWidth / (maxX - minX), kViewHeight / (maxY - minY));
        // Rounded down, so the pieces still fit the area at the zoom the layout stores.
        const double zoom = std::floor(std::clamp(fit, kMinZoom, kMaxZoom) * 100) / 100;
        const double x = (minX + maxX) / 2 + (kScreenCentreX - kViewCentreX) / zoom;
        const double y = (minY + maxY) / 2 + (kScreenCentreY - kViewCentreY) / zoom;
        panel.add(LayoutEntry::node("Node_step" + std::to_string(k + 1))
                      .position(round2(x), round2(y))
                      .scale(zoom));
    }
    LayoutEntry root = LayoutEntry::node("Skin").add(panel);
    writeLayout(pack, "spine_skin/skin_spine" + std::to_string(picture.id) + ".csb", root);
}

std::string placementJson(const std::vector<CutPiece>& pieces) {
    JsonObject slots;
    for (const CutPiece& p : pieces) {
        JsonObject attachment;
        // A centre at 0, 300 is written as 400, 360; cx and cy below carry the same shift.
        attachment.set("x", round2(p.centre.x + kPlacementX))
            .set("y", round2(p.centre.y + kPlacementY))
            .set("width", p.width)
            .set("height", p.height);
        slots.set(p.name, JsonObject().set(p.name, attachment));
    }
    JsonObject root;
    root.set("cx", kPlacementX).set("cy", kPlacementY).set("skins", JsonObject().set("default", slots));
    return root.text();
}

}  // namespace content::follow
