// Skeleton JSON reader: bones, slots and the default skin here, animations in
// AnimationJsonReader.cpp. Bones, slots and skins are checked against each other as they are read,
// so a skeleton that loads never points at a bone, slot or region that is not there.
#include "engine/skeleton/SkeletonJsonReader.h"

#include <rapidjson/error/en.h>

#include <tuple>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/AnimationJsonReader.h"
#include "engine/skeleton/JsonFields.h"

namespace engine {
namespace {

using skeleton_json::JsonFields;
using skeleton_json::Value;

// Fills a SkeletonData from a parsed JSON document in fixed stages: bones, slots, the default
// skin, the slots' setup attachments, then animations. The stages share data_, and each resolves
// names against what is already stored there, so their order matters. A stage that returns false
// ends the read, with the message held in fields_. The free functions below then log it and return
// null, dropping the half-filled data. Softer problems, such as an attachment of another type, are
// logged directly and reading goes on.
class SkeletonReader {
public:
    // Holds `data` by reference, so it must outlive the reader. Its atlas must be set before
    // read(), because readAttachment looks regions up in it.
    SkeletonReader(SkeletonData& data, float scale, std::string sourceName)
        : data_(data), scale_(scale), sourceName_(std::move(sourceName)) {}

    bool read(const Value& root) {
        if (!root.IsObject()) return fields_.fail("", "the document is not an object");
        // Nothing is taken from the header and the result is ignored. A failure recorded by this
        // call would show up at the first failed() check in readBones.
        fields_.object(root, "skeleton", "header");
        // The && chain stops at the first stage that fails, so a later stage never works on
        // incomplete bones, slots or skin.
        return readBones(root) && readSlots(root) && readSkin(root) && resolveSetupAttachments() &&
               readAnimations(root);
    }

    // Meaningful only after read() has returned false.
    const std::string& error() const { return fields_.error(); }

private:
    // A parent is looked up among the bones stored so far, so it must stand earlier in the array
    // and a bone's parent index is below its own. With "root" then "arm" (parent "root"),
    // arm.parent is 0; in the reverse order the file is refused with an unknown parent.
    bool readBones(const Value& root) {
        const Value* bones = fields_.array(root, "bones", "");
        // Bones are the one required section: a missing, mistyped or empty array all end here.
        if (!bones || bones->Empty()) return fields_.fail("", "no bones");
        for (const Value& json : bones->GetArray()) {
            // Messages use the index until the name is known, so a third bone without a name is
            // reported as "bone 2".
            std::string where = "bone " + std::to_string(data_.bones.size());
            if (!fields_.isObject(json, where)) return false;
            BoneData bone;
            bone.name = fields_.requiredString(json, "name", where);
            if (fields_.failed()) return false;
            where = "bone '" + bone.name + "'";
            // Parents and slots refer to bones by name, so a second bone of the same name would
            // make those references ambiguous.
            if (data_.findBone(bone.name) >= 0) return fields_.fail(where, "defined twice");
            std::string parent;
            if (fields_.optionalString(json, "parent", parent, where)) {
                bone.parent = data_.findBone(parent);
                if (bone.parent < 0) return fields_.fail(where, "unknown parent '" + parent + "'");
            }
            // Positions and length take the scale; angles and scale factors do not. At scale 0.5
            // an x of 40 becomes 20 while a scaleX of 2 stays 2.
            bone.x = fields_.number(json, "x", 0.0f, where) * scale_;
            bone.y = fields_.number(json, "y", 0.0f, where) * scale_;
            bone.rotation = fields_.number(json, "rotation", 0.0f, where);
            bone.scaleX = fields_.number(json, "scaleX", 1.0f, where);
            bone.scaleY = fields_.number(json, "scaleY", 1.0f, where);
            bone.length = fields_.number(json, "length", 0.0f, where) * scale_;
            // number() reports a bad value through fields_, so this one check covers the six reads
            // above before the bone is stored.
            if (fields_.failed()) return false;
            data_.bones.push_back(std::move(bone));
        }
        return true;
    }

    // Stores slots in file order. That index is the slot's identity from here on: the skin,
    // setupAttachments_ and the timelines use it.
    bool readSlots(const Value& root) {
        const Value* slots = fields_.array(root, "slots", "");
        // Null stands for both an absent and a mistyped array; failed() tells them apart. A
        // skeleton without slots is valid.
        if (!slots) return !fields_.failed();
        for (const Value& json : slots->GetArray()) {
            std::string where = "slot " + std::to_string(data_.slots.size());
            if (!fields_.isObject(json, where)) return false;
            SlotData slot;
            slot.name = fields_.requiredString(json, "name", where);
            if (fields_.failed()) return false;
            where = "slot '" + slot.name + "'";
            if (data_.findSlot(slot.name) >= 0) return fields_.fail(where, "defined twice");
            std::string bone = fields_.requiredString(json, "bone", where);
            if (fields_.failed()) return false;
            slot.bone = data_.findBone(bone);
            if (slot.bone < 0) return fields_.fail(where, "unknown bone '" + bone + "'");
            if (!readColor(json, "color", where, slot.color)) return false;
            std::string attachment;
            // The name can only be kept for now, since the skin it refers to is read later.
            // Without the key it stays empty, which resolveSetupAttachments takes as a slot with
            // nothing to resolve.
            fields_.optionalString(json, "attachment", attachment, where);
            if (fields_.failed()) return false;
            // Pushed for every slot, even when empty, so that setupAttachments_ and data_.slots
            // keep the same length and indices.
            setupAttachments_.push_back(std::move(attachment));
            data_.slots.push_back(std::move(slot));
        }
        return true;
    }

    // An absent key leaves `out` at the caller's value and counts as success; a string that is not
    // a colour fails the whole skeleton.
    bool readColor(const Value& json, const char* key, const std::string& where, SkeletonColor& out) {
        std::string hex;
        if (!fields_.optionalString(json, key, hex, where)) return !fields_.failed();
        if (!SkeletonColor::fromHex(hex.c_str(), out)) {
            return fields_.fail(where, std::string("'") + key + "' is not an RRGGBBAA colour");
        }
        return true;
    }

    // The default skin's attachments: {slot: {attachment: {...}}}, found under "skins"."default"
    // (older files) or in the element of the "skins" array named "default".
    const Value* defaultSkin(const Value& root) {
        // Null means either no default skin or an error, and readSkin asks failed() which it was.
        // FindMember needs an object, which read() has already checked.
        auto found = root.FindMember("skins");
        if (found == root.MemberEnd()) return nullptr;
        const Value& skins = found->value;
        if (skins.IsObject()) return fields_.object(skins, "default", "skins");
        if (!skins.IsArray()) {
            fields_.fail("skins", "neither an object nor an array");
            return nullptr;
        }
        // The first element named "default" is used; elements with another name or none are passed
        // over.
        for (const Value& skin : skins.GetArray()) {
            if (!fields_.isObject(skin, "skins")) return nullptr;
            std::string name;
            if (fields_.optionalString(skin, "name", name, "skins") && name == "default") {
                return fields_.object(skin, "attachments", "skin 'default'");
            }
        }
        return nullptr;
    }

    // Having no default skin is valid. Once there is one, a slot name that readSlots did not store
    // refuses the file.
    bool readSkin(const Value& root) {
        const Value* skin = defaultSkin(root);
        if (!skin) return !fields_.failed();
        for (const auto& slotMember : skin->GetObject()) {
            std::string slotName = slotMember.name.GetString();
            std::string where = "skin slot '" + slotName + "'";
            int slot = data_.findSlot(slotName);
            if (slot < 0) return fields_.fail("skin", "unknown slot '" + slotName + "'");
            if (!fields_.isObject(slotMember.value, where)) return false;
            for (const auto& attachmentMember : slotMember.value.GetObject()) {
                if (!readAttachment(slot, attachmentMember.name.GetString(), attachmentMember.value))
                    return false;
            }
        }
        return true;
    }

    // Adds one region attachment to the skin, or skips one of another type. A missing size or
    // region is an error, because there would be nothing to draw.
    bool readAttachment(int slot, const std::string& key, const Value& json) {
        std::string where =
            "attachment '" + key + "' of slot '" + data_.slots[static_cast<std::size_t>(slot)].name + "'";
        if (!fields_.isObject(json, where)) return false;
        // An attachment without a "type" key is a region.
        std::string type = "region";
        fields_.optionalString(json, "type", type, where);
        if (fields_.failed()) return false;
        if (type != "region") {
            logWarning("SKEL: %s: %s is a '%s' attachment, which is not drawn", sourceName_.c_str(),
                       where.c_str(), type.c_str());
            // Success, so the rest of the skeleton still loads. If a slot's setup names this
            // attachment, resolveSetupAttachments warns and that slot starts empty.
            return true;
        }
        // The region is named by "path", else by "name", else by the attachment's key.
        std::string regionName = key;
        // Each read overwrites the last only when its key is present, so the order sets the
        // priority. Key "hand" with name "hand2" and path "parts/hand" gives "parts/hand"; without
        // the path it gives "hand2".
        fields_.optionalString(json, "name", regionName, where);
        fields_.optionalString(json, "path", regionName, where);
        RegionPlacement placement;
        placement.x = fields_.number(json, "x", 0.0f, where) * scale_;
        placement.y = fields_.number(json, "y", 0.0f, where) * scale_;
        placement.rotation = fields_.number(json, "rotation", 0.0f, where);
        placement.scaleX = fields_.number(json, "scaleX", 1.0f, where);
        placement.scaleY = fields_.number(json, "scaleY", 1.0f, where);
        // Presence is tested separately because number() would quietly supply 0 for an absent
        // size.
        if (!json.HasMember("width") || !json.HasMember("height")) {
            return fields_.fail(where, "needs a width and a height");
        }
        placement.width = fields_.number(json, "width", 0.0f, where) * scale_;
        placement.height = fields_.number(json, "height", 0.0f, where) * scale_;
        SkeletonColor color;
        if (!readColor(json, "color", where, color)) return false;
        const AtlasRegion* region = data_.atlas->findRegion(regionName);
        if (!region) return fields_.fail(where, "region '" + regionName + "' is not in the atlas");
        // Stored under the slot index and the attachment's key, not the region name, so a look-up
        // by key works even when "path" points to another region. The piecewise form builds both
        // halves in place.
        data_.skin.emplace(std::piecewise_construct, std::forward_as_tuple(slot, key),
                           std::forward_as_tuple(key, *region, placement, color));
        return true;
    }

    // Runs after readSkin, when the attachments exist to be found. It never fails the load: a name
    // without a region attachment is logged and the slot's attachment stays null.
    bool resolveSetupAttachments() {
        for (std::size_t i = 0; i < data_.slots.size(); ++i) {
            const std::string& name = setupAttachments_[i];
            if (name.empty()) continue;
            SlotData& slot = data_.slots[i];
            slot.attachment = data_.findAttachment(static_cast<int>(i), name);
            if (!slot.attachment) {
                logWarning("SKEL: %s: slot '%s' has no region attachment '%s'; it starts empty",
                           sourceName_.c_str(), slot.name.c_str(), name.c_str());
            }
        }
        return true;
    }

    // Comes last because timelines refer to bones and slots by index and to attachments by
    // pointer.
    bool readAnimations(const Value& root) {
        const Value* animations = fields_.object(root, "animations", "");
        if (!animations) return !fields_.failed();
        for (const auto& member : animations->GetObject()) {
            std::string name = member.name.GetString();
            // RapidJSON keeps repeated member names in an object, so a duplicate does reach this
            // test.
            if (data_.findAnimation(name)) return fields_.fail("animation '" + name + "'", "defined twice");
            Animation animation;
            // Gets the same fields_, so an error found while reading the animation comes out
            // through error() like the others.
            if (!skeleton_json::readAnimation(member.value, name, data_, scale_, fields_, animation))
                return false;
            data_.animations.push_back(std::move(animation));
        }
        return true;
    }

    SkeletonData& data_;
    float scale_;
    std::string sourceName_;
    JsonFields fields_;
    std::vector<std::string> setupAttachments_;  // by slot; resolved once the skin is read
};

}  // namespace

// The JSON document is local and gone on return, so the result must hold copies of its strings and
// never pointers into it.
std::shared_ptr<const SkeletonData> readSkeletonJson(const std::string& json,
                                                     std::shared_ptr<const Atlas> atlas, float scale,
                                                     const std::string& sourceName) {
    QZ_ASSERT(atlas != nullptr, "a skeleton is read against its atlas");
    QZ_ASSERT(scale > 0.0f, "the skeleton scale must be positive");
    rapidjson::Document document;
    // Iterative: a content update may bring the file, and the recursive parser runs out of stack
    // on arrays nested some ten thousand deep.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        logWarning("SKEL: %s: JSON error at offset %zu: %s", sourceName.c_str(), document.GetErrorOffset(),
                   rapidjson::GetParseError_En(document.GetParseError()));
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // Must happen before read(), which dereferences the atlas. It also makes the skeleton share
    // ownership of it.
    data->atlas = std::move(atlas);
    SkeletonReader reader(*data, scale, sourceName);
    if (!reader.read(document)) {
        logWarning("SKEL: %s: %s", sourceName.c_str(), reader.error().c_str());
        return nullptr;
    }
    return data;
}

// The path doubles as the source name, so later messages about the contents name the file.
std::shared_ptr<const SkeletonData> readSkeletonFile(const std::string& path,
                                                     std::shared_ptr<const Atlas> atlas, float scale) {
    std::string json;
    if (!FileUtils::instance().readFileAt(path, json)) {
        logWarning("SKEL: cannot read skeleton '%s'", path.c_str());
        return nullptr;
    }
    return readSkeletonJson(json, std::move(atlas), scale, path);
}

}  // namespace engine
