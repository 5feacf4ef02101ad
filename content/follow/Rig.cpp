// Bones, slots and attachments of a picture's skeleton, then its animations.
#include "content/follow/Rig.h"

#include <stdexcept>

#include "content/common/SkeletonWriter.h"
#include "content/follow/Animations.h"

namespace content::follow {

// Builds a picture's skeleton in the order bones, slots, attachments, animations. Joints are
// described in absolute character coordinates, and boneJoint supplies them for converting bones to
// offsets from their parent and attachments to offsets from their bone. It throws on an unknown
// name, so a misspelt bone or parent stops the build.
Pt boneJoint(const PictureDesc& picture, const std::string& bone) {
    for (const BoneDesc& b : picture.bones) {
        if (b.name == bone) return b.joint;
    }
    throw std::runtime_error("picture " + std::to_string(picture.id) + " has no bone " + bone);
}

std::string skeletonJson(const PictureDesc& picture, const std::vector<CutPiece>& pieces) {
    SkeletonWriter writer(1.0);
    for (const CutPiece& piece : pieces) {
        cairo_surface_t* pixels = piece.pixels.get();
        writer.addRegion(piece.name, piece.width, piece.height, [pixels](cairo_t* cr) {
            cairo_set_source_surface(cr, pixels, 0, 0);
            cairo_paint(cr);
        });
    }
    for (const BoneDesc& b : picture.bones) {
        SkeletonBone bone;
        bone.name = b.name;
        bone.parent = b.parent;
        const Pt from = b.parent.empty() ? Pt{0, 0} : boneJoint(picture, b.parent);
        bone.x = b.joint.x - from.x;
        bone.y = b.joint.y - from.y;
        writer.addBone(bone);
    }
    // Each piece between its white shape and its line art, so the pieces in front still cover both;
    // its hint, shown only by the demonstration, above that.
    const auto region = [&pieces](const std::string& name) -> const CutPiece* {
        for (const CutPiece& piece : pieces) {
            if (piece.name == name) return &piece;
        }
        return nullptr;
    };
    // A companion slot where its region was cut; shown in the setup pose or starting empty.
    const auto companion = [&](const std::string& name, const std::string& bone, bool shown) {
        if (region(name)) writer.addSlot({name, bone, shown ? name : std::string()});
    };
    for (const PieceDesc& desc : picture.pieces) {
        companion(underlayName(desc.name), desc.bone, true);
        writer.addSlot({desc.name, desc.bone, desc.name});
        companion(lineArtName(desc.name), desc.bone, true);
        companion(hintName(desc.name), desc.bone, false);
    }
    for (const CutPiece& piece : pieces) {
        const Pt joint = boneJoint(picture, piece.bone);
        RegionAttachmentDesc a;
        a.slot = a.key = a.region = piece.name;
        a.x = piece.centre.x - joint.x;
        a.y = piece.centre.y - joint.y;
        a.rotation = piece.rotation;
        a.width = piece.width;
        a.height = piece.height;
        writer.addAttachment(a);
    }
    addActionAnimations(writer, picture);
    addBlinkAnimation(writer, picture);
    addStepAnimations(writer, picture);
    return writer.skeletonJson();
}

}  // namespace content::follow
