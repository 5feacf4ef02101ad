// Writes one guided-drawing picture: cuts its pieces, lays out its page and writes every file.
#include "content/follow/PictureWriter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "content/common/Pack.h"
#include "content/common/Synth.h"
#include "content/follow/PageAtlas.h"
#include "content/follow/PieceCutter.h"
#include "content/follow/Rig.h"
#include "content/follow/SkinFiles.h"

namespace content::follow {
namespace {

const Rgb kHintColour = Rgb::hex(0x5EC8FF);

// Turns one picture description into its set of files. writePicture runs checkPicture first, then
// cuts the pieces, packs them and builds the skeleton, all before the first write, so a failure in
// those stages throws while the pack is still untouched. The page, atlases, skeleton and layout
// come from the same vector of cut pieces, which keeps their sizes and positions in agreement.
// Each rule goes through require, whose message names the picture by id.
void require(bool ok, const PictureDesc& p, const std::string& what) {
    if (!ok) throw std::runtime_error("guided-drawing picture " + std::to_string(p.id) + ": " + what);
}

void writeJingle(Pack& pack, const PictureDesc& p) {
    Synth tune = arpeggio(p.jingle, p.jingleStep, 0.45, 0.5, Wave::Warm, 3.0);
    // The first note sounds again, softly, under the last one: the tune comes home.
    tune.mix(arpeggio({p.jingle.front(), p.jingle.back()}, 0.02, 0.7, 0.25, Wave::Sine, 2.5),
             p.jingleStep * static_cast<double>(p.jingle.size() - 1));
    pack.writeMp3("music/spine" + std::to_string(p.id) + ".mp3", tune.pcm(), kSampleRate);
}

// Every piece with its line art, which the pieces in front of it (in the setup pose) mask; the
// pieces no step draws keep their whole artwork and need none.
std::vector<CutPiece> cutPieces(const PictureDesc& p) {
    const std::vector<std::string> kept = untouchedPieces(p);
    std::vector<CutPiece> pieces;
    for (std::size_t i = 0; i < p.pieces.size(); ++i) {
        const PieceDesc& desc = p.pieces[i];
        const bool drawn = std::find(kept.begin(), kept.end(), desc.name) == kept.end();
        std::vector<const PieceDesc*> inFront;
        for (std::size_t j = i + 1; j < p.pieces.size(); ++j) inFront.push_back(&p.pieces[j]);
        pieces.push_back(cutPiece(desc, boneJoint(p, desc.bone), drawn, inFront));
    }
    return pieces;
}

CutPiece sameRect(const CutPiece& piece, const std::string& name, SurfacePtr pixels) {
    CutPiece region;
    region.name = name;
    region.bone = piece.bone;
    region.width = piece.width;
    region.height = piece.height;
    region.centre = piece.centre;
    region.rotation = piece.rotation;
    region.storedTurned = piece.storedTurned;
    region.pixels = std::move(pixels);
    return region;
}

// The demonstration's hint: a soft, light glow along the piece's lines, wide enough to read as
// "colour in here" and light enough that the strokes under it stay plain.
SurfacePtr hintGlow(const CutPiece& piece) {
    // The lines widened by 5 pixels every way, then filled with the hint's colour, half see-through.
    SurfacePtr band(cairo_image_surface_create(CAIRO_FORMAT_A8, piece.width, piece.height));
    cairo_t* widen = cairo_create(band.get());
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_mask_surface(widen, piece.ink.get(), 5 * std::cos(a), 5 * std::sin(a));
    }
    cairo_destroy(widen);
    cairo_surface_flush(band.get());
    SurfacePtr glow(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece.width, piece.height));
    cairo_t* cr = cairo_create(glow.get());
    cairo_set_source_rgba(cr, kHintColour.r, kHintColour.g, kHintColour.b, 0.5);
    cairo_mask_surface(cr, band.get(), 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(glow.get());
    return glow;
}

// The piece's shape in white, under it in the skeleton: what the child leaves uncoloured stays
// white in play instead of letting the stage show through.
SurfacePtr whiteShape(const CutPiece& piece) {
    SurfacePtr shape(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece.width, piece.height));
    cairo_t* cr = cairo_create(shape.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_mask_surface(cr, piece.pixels.get(), 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(shape.get());
    return shape;
}

void addCompanions(const PictureDesc& p, std::vector<CutPiece>& regions) {
    const std::vector<std::string>& first = p.steps.front();
    for (std::size_t i = 0, pieceCount = regions.size(); i < pieceCount; ++i) {
        if (!regions[i].ink) continue;
        const bool hinted =
            p.demonstration && std::find(first.begin(), first.end(), regions[i].name) != first.end();
        if (hinted) {
            CutPiece hint = sameRect(regions[i], hintName(regions[i].name), hintGlow(regions[i]));
            regions.push_back(std::move(hint));
        }
        CutPiece fill = sameRect(regions[i], underlayName(regions[i].name), whiteShape(regions[i]));
        regions.push_back(std::move(fill));
        SurfacePtr ink = std::move(regions[i].ink);
        CutPiece line = sameRect(regions[i], lineArtName(regions[i].name), std::move(ink));
        regions.push_back(std::move(line));
    }
}

}  // namespace

// The piece's name with its "pic" turned into `word`.
std::string companionName(const std::string& piece, const std::string& word) {
    const std::size_t at = piece.find("pic");
    return at == std::string::npos ? word + "_" + piece : piece.substr(0, at) + word + piece.substr(at + 3);
}

std::string lineArtName(const std::string& piece) { return companionName(piece, "line"); }
std::string hintName(const std::string& piece) { return companionName(piece, "hint"); }
std::string underlayName(const std::string& piece) { return companionName(piece, "fill"); }

// Stops at the first broken rule with an exception. The piece names are collected first because
// the checks on steps and eyes look them up.
void checkPicture(const PictureDesc& p) {
    require(p.id > 0 && p.type >= 1 && p.type <= 5, p, "id and type 1 ... 5");
    require(!p.bones.empty() && p.bones.front().parent.empty(), p, "the first bone is the root");
    std::set<std::string> names;
    for (const PieceDesc& piece : p.pieces) {
        require(piece.name.find("pic") != std::string::npos, p, piece.name + " must contain \"pic\"");
        // Names must be unique because the skeleton uses them as slot, attachment and region keys.
        require(names.insert(piece.name).second, p, piece.name + " twice");
        // Called only for its exception when the bone is unknown; the joint is not used.
        boneJoint(p, piece.bone);
    }
    require(p.pieces.size() >= 5 && p.pieces.size() <= 14, p, "5 to 14 pieces");
    require(p.steps.size() >= 3 && p.steps.size() <= 6, p, "3 to 6 steps");
    require(p.percent.size() == p.steps.size(), p, "one percent per step");
    for (const auto& step : p.steps) {
        require(!step.empty(), p, "an empty step");
        for (const std::string& name : step) require(names.count(name) > 0, p, "a step names " + name);
    }
    require(names.count(p.eyes) > 0, p, "the blinking piece");
    require(p.eyesHost.empty() || names.count(p.eyesHost) > 0, p, "the piece the eyes sit on");
    for (const PieceDesc& piece : p.pieces) {
        if (piece.name != p.eyes) continue;
        bool blinks = false;
        for (const BoneDesc& b : p.bones) blinks |= b.name == piece.bone && b.motion == Motion::Eyes;
        require(blinks, p, "the blinking piece needs a bone that blinks");
    }
    for (const std::string& name : untouchedPieces(p)) {
        for (const PieceDesc& piece : p.pieces) {
            // A piece no step draws is never shown turned, so composing it must not turn it back.
            if (piece.name == name) require(piece.rotation == 0 && !piece.storedTurned, p, name + " turned");
        }
    }
    require(!p.jingle.empty(), p, "a jingle");
}

void writePicture(Pack& pack, const PictureDesc& p) {
    checkPicture(p);
    // The step engine's pieces first, then the skeleton's own regions on the same page.
    std::vector<CutPiece> regions = cutPieces(p);
    const std::size_t pieceCount = regions.size();
    addCompanions(p, regions);
    const PageAtlas atlas(regions, pieceCount);
    const std::string name = "spine" + std::to_string(p.id);
    const std::string skeleton = skeletonJson(p, regions);

    pack.writePng("boss/" + name + ".png", atlas.page(1.0).get());
    pack.writeFile("boss/" + name + ".atlas", atlas.atlasText(name + ".png", 1.0));
    pack.writeJson("boss/" + name + ".json", skeleton);
    pack.writeJson("boss/" + name + "_atlas.json", atlas.descriptionJson());
    // The preview shares the skeleton; its atlas maps the same regions on a page of half the size.
    pack.writePng("boss/" + name + "_small.png", atlas.page(0.5).get());
    pack.writeFile("boss/" + name + "_small.atlas", atlas.atlasText(name + "_small.png", 0.5));
    pack.writeJson("boss/" + name + "_small.json", skeleton);
    regions.resize(pieceCount);
    if (p.placementFile) pack.writeJson("boss/" + name + "_draw.json", placementJson(regions));
    pack.writeJson("spine_skin/skin_" + name + ".json", skinStepJson(p));
    writeSkinLayout(pack, p, regions);
    writeJingle(pack, p);
}

}  // namespace content::follow
