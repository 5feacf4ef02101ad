// Writes one guided-drawing picture: cuts its pieces, lays out its page and writes every file.
#include "follow/PictureWriter.h"

#include <set>
#include <stdexcept>

#include "common/Pack.h"
#include "common/Synth.h"
#include "follow/PageAtlas.h"
#include "follow/PieceCutter.h"
#include "follow/Rig.h"
#include "follow/SkinFiles.h"

namespace content::follow {
namespace {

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

}  // namespace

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
    std::vector<CutPiece> pieces;
    // The joint is the pivot for a rotated piece, so the cut region and the bone agree on the
    // point it turns about.
    for (const PieceDesc& desc : p.pieces) pieces.push_back(cutPiece(desc, boneJoint(p, desc.bone)));
    // The atlas refers to this vector, so it must not be changed from here on.
    const PageAtlas atlas(pieces);
    const std::string name = "spine" + std::to_string(p.id);
    const std::string skeleton = skeletonJson(p, pieces);

    pack.writePng("boss/" + name + ".png", atlas.page(1.0).get());
    // The page name in the atlas text has to equal the file name of the image written just before.
    pack.writeFile("boss/" + name + ".atlas", atlas.atlasText(name + ".png", 1.0));
    pack.writeJson("boss/" + name + ".json", skeleton);
    pack.writeJson("boss/" + name + "_atlas.json", atlas.descriptionJson());
    // The preview shares the skeleton; its atlas maps the same regions on a page of half the size.
    pack.writePng("boss/" + name + "_small.png", atlas.page(0.5).get());
    pack.writeFile("boss/" + name + "_small.atlas", atlas.atlasText(name + "_small.png", 0.5));
    pack.writeJson("boss/" + name + "_small.json", skeleton);
    if (p.placementFile) pack.writeJson("boss/" + name + "_draw.json", placementJson(pieces));
    pack.writeJson("spine_skin/skin_" + name + ".json", skinStepJson(p));
    writeSkinLayout(pack, p, pieces);
    writeJingle(pack, p);
}

}  // namespace content::follow
