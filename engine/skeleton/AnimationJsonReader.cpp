// Animation timelines from JSON: bone "rotate" / "translate" / "scale", slot "attachment" /
// "color" and "drawOrder". Timeline kinds outside that set are skipped; names of bones and slots
// must exist. Keys are checked to run forward in time.
#include "engine/skeleton/AnimationJsonReader.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::skeleton_json {
namespace {

// The value's difference from `previous`, brought into [-180, 180).
float shortestTurn(float previous, float value) {
    // Subtracts whole turns. From 170 to -170 the difference is -340, floor(-160 / 360) is -1, and
    // the result is 20 rather than -340. A difference of exactly 180 comes out as -180.
    float difference = value - previous;
    return difference - 360.0f * std::floor((difference + 180.0f) / 360.0f);
}

// Control values beyond this make no sense for an easing and would not fit a float.
bool isControlValue(const Value& v) { return v.IsNumber() && std::fabs(v.GetDouble()) <= 1e6; }

// Reads one animation into out_. The methods return false at the first problem, which is described
// in fields_, and the callers pass that false straight up. out_ may then hold part of the
// animation, so its contents mean something only after read() returned true.
class AnimationReader {
public:
    AnimationReader(const SkeletonData& data, float scale, JsonFields& fields, Animation& out)
        : data_(data), scale_(scale), fields_(fields), out_(out) {}

    // All three sections are optional: a null pointer skips one. The last line turns a failure
    // that fields_ recorded on the way into false, even when no section reader reported it.
    bool read(const Value& json) {
        std::string where = "animation '" + out_.name + "'";
        if (!fields_.isObject(json, where)) return false;
        const Value* bones = fields_.object(json, "bones", where);
        if (bones && !readBones(*bones)) return false;
        const Value* slots = fields_.object(json, "slots", where);
        if (slots && !readSlots(*slots)) return false;
        const Value* drawOrder = fields_.array(json, "drawOrder", where);
        if (drawOrder && !readDrawOrder(*drawOrder)) return false;
        return !fields_.failed();
    }

private:
    // Builds the place named in error messages, such as "animation 'walk', bone 'arm', rotate".
    // Without a timeline it stops after the owner.
    std::string where(const std::string& owner, const std::string& timeline = "") const {
        std::string at = "animation '" + out_.name + "', " + owner;
        return timeline.empty() ? at : at + ", " + timeline;
    }

    // Reads the key's "time", checks it against the previous key and extends the duration.
    bool readTime(const Value& key, const std::vector<float>& times, const std::string& at, float& time) {
        // `times` holds only the earlier keys of the same timeline, because callers append the new
        // time after the whole key has been read.
        if (!fields_.isObject(key, at)) return false;
        time = fields_.number(key, "time", 0.0f, at);
        if (fields_.failed()) return false;
        // Equal times pass: after a key at 0.5, another at 0.5 is accepted and one at 0.4 fails.
        // The first key only has to be zero or later.
        if (time < 0.0f || (!times.empty() && time < times.back())) {
            return fields_.fail(at, "key times must not go back");
        }
        // Timelines of every kind that is read share this maximum, so the animation lasts as long
        // as its longest one.
        out_.duration = std::max(out_.duration, time);
        return true;
    }

    // "curve": absent or "linear", "stepped", [cx1, cy1, cx2, cy2], or cx1 with "c2", "c3", "c4".
    bool readCurve(const Value& key, const std::string& at, Curve& curve) {
        // An absent curve and "linear" both leave `curve` as the caller constructed it, so a
        // default Curve has to stay the linear one.
        auto found = key.FindMember("curve");
        if (found == key.MemberEnd()) return true;
        const Value& value = found->value;
        if (value.IsString()) {
            std::string name = value.GetString();
            if (name == "stepped") {
                curve = Curve::stepped();
                return true;
            }
            if (name == "linear") return true;
            return fields_.fail(at, "unknown curve '" + name + "'");
        }
        if (value.IsArray()) {
            // The size is tested first, so the four elements read below exist, and isControlValue
            // has made sure that each is a number before GetFloat() is called.
            if (value.Size() != 4 || !std::all_of(value.Begin(), value.End(), isControlValue)) {
                return fields_.fail(at, "a curve array needs four numbers");
            }
            curve = Curve::bezier(value[0].GetFloat(), value[1].GetFloat(), value[2].GetFloat(),
                                  value[3].GetFloat());
            return true;
        }
        if (value.IsNumber()) {
            // In this form the first control value sits in "curve" itself and the others in
            // sibling fields with defaults. A key with only "curve": 0.25 becomes bezier(0.25, 0,
            // 1, 1).
            if (!isControlValue(value)) return fields_.fail(at, "'curve' is out of range");
            float cy1 = fields_.number(key, "c2", 0.0f, at);
            float cx2 = fields_.number(key, "c3", 1.0f, at);
            float cy2 = fields_.number(key, "c4", 1.0f, at);
            curve = Curve::bezier(value.GetFloat(), cy1, cx2, cy2);
            return !fields_.failed();
        }
        return fields_.fail(at, "'curve' is neither a name, an array nor a number");
    }

    // A bone may own several timelines, one for each kind listed under it. An unknown bone name
    // fails the whole animation, while an unknown timeline kind is passed over.
    bool readBones(const Value& bones) {
        for (const auto& boneMember : bones.GetObject()) {
            std::string boneName = boneMember.name.GetString();
            std::string owner = "bone '" + boneName + "'";
            int bone = data_.findBone(boneName);
            if (bone < 0) return fields_.fail("animation '" + out_.name + "'", "unknown " + owner);
            if (!fields_.isObject(boneMember.value, where(owner))) return false;
            for (const auto& timelineMember : boneMember.value.GetObject()) {
                std::string kind = timelineMember.name.GetString();
                BoneTimeline timeline;
                timeline.bone = bone;
                if (kind == "rotate") {
                    timeline.property = BoneTimeline::Property::kRotate;
                } else if (kind == "translate") {
                    timeline.property = BoneTimeline::Property::kTranslate;
                } else if (kind == "scale") {
                    timeline.property = BoneTimeline::Property::kScale;
                } else {
                    // Skipped before its keys are looked at, so a timeline of another kind is
                    // neither checked nor counted in the duration.
                    continue;
                }
                if (!readBoneKeys(timelineMember.value, where(owner, kind), timeline)) return false;
                // An empty key array also gets here, so a stored timeline can have no keys at all.
                out_.boneTimelines.push_back(std::move(timeline));
            }
        }
        return true;
    }

    bool readBoneKeys(const Value& keys, const std::string& at, BoneTimeline& timeline) {
        if (!keys.IsArray()) return fields_.fail(at, "not an array of keys");
        bool rotate = timeline.property == BoneTimeline::Property::kRotate;
        // A coordinate left out of a key must change nothing: that is 1 for a scale factor and 0
        // for a movement. Only translations are lengths, so only they take the import scale; with
        // scale_ 0.5 an x of 40 is stored as 20.
        float fallback = timeline.property == BoneTimeline::Property::kScale ? 1.0f : 0.0f;
        float lengthScale = timeline.property == BoneTimeline::Property::kTranslate ? scale_ : 1.0f;
        KeyFrames& frames = timeline.keys;
        // `values` is one flat array with `channels` floats for each key, so the values of key i
        // begin at i * channels. Times and curves have one entry for each key, and the three must
        // grow together.
        frames.channels = rotate ? 1 : 2;
        for (const Value& key : keys.GetArray()) {
            float time = 0.0f;
            Curve curve;
            if (!readTime(key, frames.times, at, time) || !readCurve(key, at, curve)) return false;
            if (rotate) {
                float angle = fields_.number(key, "angle", 0.0f, at);
                // Stored unwrapped, so interpolating between keys turns the shorter way.
                if (!frames.values.empty())
                    angle = frames.values.back() + shortestTurn(frames.values.back(), angle);
                // Stored angles can leave the usual range: keys 0, 120, 240, 360 keep those
                // values, each 120 past the last. Keys 0 and 360 alone are stored as 0 and 0, so a
                // full turn needs keys in between.
                frames.values.push_back(angle);
            } else {
                frames.values.push_back(fields_.number(key, "x", fallback, at) * lengthScale);
                frames.values.push_back(fields_.number(key, "y", fallback, at) * lengthScale);
            }
            if (fields_.failed()) return false;
            frames.times.push_back(time);
            frames.curves.push_back(curve);
        }
        return true;
    }

    // Works as readBones() does: the slot must exist, and each known kind under it adds one
    // timeline.
    bool readSlots(const Value& slots) {
        for (const auto& slotMember : slots.GetObject()) {
            std::string slotName = slotMember.name.GetString();
            std::string owner = "slot '" + slotName + "'";
            int slot = data_.findSlot(slotName);
            if (slot < 0) return fields_.fail("animation '" + out_.name + "'", "unknown " + owner);
            if (!fields_.isObject(slotMember.value, where(owner))) return false;
            for (const auto& timelineMember : slotMember.value.GetObject()) {
                std::string kind = timelineMember.name.GetString();
                const Value& keys = timelineMember.value;
                std::string at = where(owner, kind);
                // This test comes before the array check, so kinds that are not read may have any
                // shape.
                if (kind != "attachment" && kind != "color") continue;
                if (!keys.IsArray()) return fields_.fail(at, "not an array of keys");
                bool ok =
                    kind == "attachment" ? readAttachmentKeys(keys, slot, at) : readColorKeys(keys, slot, at);
                if (!ok) return false;
            }
        }
        return true;
    }

    // A key switches to an attachment outright and there is nothing to blend, so no curve is read.
    bool readAttachmentKeys(const Value& keys, int slot, const std::string& at) {
        AttachmentTimeline timeline;
        timeline.slot = slot;
        for (const Value& key : keys.GetArray()) {
            float time = 0.0f;
            if (!readTime(key, timeline.times, at, time)) return false;
            std::string name;
            // Null means the slot shows nothing. It is stored for a key without a name and also
            // for a name that is not found, which is only warned about and does not fail the
            // animation. The timeline keeps the bare pointer, so the attachment it points to must
            // outlive the animation.
            const RegionAttachment* attachment = nullptr;
            if (fields_.optionalString(key, "name", name, at)) {
                attachment = data_.findAttachment(slot, name);
                if (!attachment)
                    logWarning("SKEL: %s: no region attachment '%s'; the slot shows nothing", at.c_str(),
                               name.c_str());
            }
            if (fields_.failed()) return false;
            timeline.times.push_back(time);
            timeline.attachments.push_back(attachment);
        }
        out_.attachmentTimelines.push_back(std::move(timeline));
        return true;
    }

    // Each key appends its four channels in the order r, g, b, a, which code reading the timeline
    // has to follow.
    bool readColorKeys(const Value& keys, int slot, const std::string& at) {
        ColorTimeline timeline;
        timeline.slot = slot;
        timeline.keys.channels = 4;
        for (const Value& key : keys.GetArray()) {
            float time = 0.0f;
            Curve curve;
            if (!readTime(key, timeline.keys.times, at, time) || !readCurve(key, at, curve)) return false;
            std::string hex = fields_.requiredString(key, "color", at);
            SkeletonColor color;
            // Catches a missing "color" first, so the report says that instead of complaining
            // about the format of an empty string.
            if (fields_.failed()) return false;
            if (!SkeletonColor::fromHex(hex.c_str(), color))
                return fields_.fail(at, "'color' is not an RRGGBBAA colour");
            timeline.keys.times.push_back(time);
            timeline.keys.curves.push_back(curve);
            timeline.keys.values.insert(timeline.keys.values.end(), {color.r, color.g, color.b, color.a});
        }
        out_.colorTimelines.push_back(std::move(timeline));
        return true;
    }

    // Unlike the other readers this one appends directly to out_, because an animation has a
    // single draw order timeline.
    bool readDrawOrder(const Value& keys) {
        std::string at = "animation '" + out_.name + "', drawOrder";
        DrawOrderTimeline& timeline = out_.drawOrder;
        for (const Value& key : keys.GetArray()) {
            float time = 0.0f;
            if (!readTime(key, timeline.times, at, time)) return false;
            // Stays empty when the key has no "offsets". An empty "offsets" array instead gives a
            // full list in setup order.
            std::vector<int> order;
            const Value* offsets = fields_.array(key, "offsets", at);
            if (offsets && !orderFromOffsets(*offsets, at, order)) return false;
            if (fields_.failed()) return false;
            timeline.times.push_back(time);
            timeline.orders.push_back(std::move(order));
        }
        return true;
    }

    // Each entry moves one slot `offset` places from its setup position; the slots not named keep
    // their setup order in the places left over.
    bool orderFromOffsets(const Value& offsets, const std::string& at, std::vector<int>& order) {
        // The result lists, for each drawing place, the slot drawn there. With four slots and slot
        // 0 moved by 2, slot 0 takes place 2, the unmoved slots 1, 2, 3 fill places 0, 1, 3, and
        // the order is 1, 2, 0, 3.
        std::vector<std::pair<int, int>> moves;  // (slot, offset)
        for (const Value& entry : offsets.GetArray()) {
            if (!fields_.isObject(entry, at)) return false;
            std::string slotName = fields_.requiredString(entry, "slot", at);
            if (fields_.failed()) return false;
            auto found = entry.FindMember("offset");
            if (found == entry.MemberEnd() || !found->value.IsInt()) {
                return fields_.fail(at, "slot '" + slotName + "' needs a whole 'offset'");
            }
            int slot = data_.findSlot(slotName);
            if (slot < 0) return fields_.fail(at, "unknown slot '" + slotName + "'");
            moves.emplace_back(slot, found->value.GetInt());
        }
        // Sorting by slot puts two moves of one slot side by side, where the loop can see them,
        // and lets `next` collect the unmoved slots in a single upward pass.
        std::sort(moves.begin(), moves.end());
        int count = static_cast<int>(data_.slots.size());
        order.assign(data_.slots.size(), -1);
        std::vector<int> unmoved;
        int next = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            auto [slot, offset] = moves[i];
            if (i > 0 && moves[i - 1].first == slot) return fields_.fail(at, "a slot is moved twice");
            while (next < slot) unmoved.push_back(next++);
            next = slot + 1;
            long target = static_cast<long>(slot) + offset;
            // The range is tested before the place is looked up. A place already taken also fails:
            // slot 0 moved by 1 and slot 1 moved by 0 both want place 1.
            if (target < 0 || target >= count || order[static_cast<std::size_t>(target)] >= 0) {
                return fields_.fail(at, "offsets do not give each slot its own place");
            }
            order[static_cast<std::size_t>(target)] = slot;
        }
        while (next < count) unmoved.push_back(next++);
        // Every move filled a different place, so the free places are exactly as many as the
        // unmoved slots and the iterator cannot run past the end.
        auto nextUnmoved = unmoved.begin();
        for (int& place : order) {
            if (place < 0) place = *nextUnmoved++;
        }
        return true;
    }

    const SkeletonData& data_;
    float scale_;
    JsonFields& fields_;
    Animation& out_;
};

}  // namespace

bool readAnimation(const Value& json, const std::string& name, const SkeletonData& data, float scale,
                   JsonFields& fields, Animation& out) {
    // Set before reading, since the error messages take the name from `out`. Timelines are
    // appended and the duration only grows, so `out` should come in freshly constructed.
    out.name = name;
    AnimationReader reader(data, scale, fields, out);
    return reader.read(json);
}

}  // namespace engine::skeleton_json
