// Reading the guided-drawing catalogue for the picture list.
#include "game/follow/FollowSelectCatalogue.h"


#include "game/core/JsonConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Falls back to 0 when the entry is not an object or the member is missing or not an integer. As 0
// is no usable type, callers reject a broken "type", "index" or "intype" with the same range check
// as a wrong number.
int intMember(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return 0;
    auto member = entry.FindMember(name);
    return member != entry.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

// The text is copied out of the JSON value, so the result does not depend on the catalogue staying
// loaded.
std::string stringMember(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return "";
    auto member = entry.FindMember(name);
    return member != entry.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

bool isUsableType(int type) { return type >= 1 && type <= kFollowTypeCount; }

// The entry of a number this content keeps for a picture a later update brings: "type" 0 written
// out (an entry without a type is a fault, reported as one).
bool isReserved(const rapidjson::Value& entry) {
    // Looks the member up itself because intMember also returns 0 for a missing type, which must
    // still reach the warning.
    if (!entry.IsObject()) return false;
    auto type = entry.FindMember("type");
    return type != entry.MemberEnd() && type->value.IsInt() && type->value.GetInt() == 0;
}

}  // namespace

// "sort" and "anims" are read independently: if either is missing or not an array, its lists stay
// empty and the other is still filled.
FollowCatalogue readFollowCatalogue(const JsonConfig& catalogue) {
    FollowCatalogue result;
    const rapidjson::Value& sort = catalogue.get("sort");
    if (sort.IsArray()) {
        for (const rapidjson::Value& group : sort.GetArray()) {
            const int index = intMember(group, "index");
            // Indexes 1 to 5 become buckets 0 to 4. A repeated index is kept as often as it
            // appears.
            if (isUsableType(index))
                result.sortOrder.push_back(index - 1);
            else
                engine::logWarning("follow list: sort index %d has no group, left out", index);
        }
    }
    const rapidjson::Value& anims = catalogue.get("anims");
    if (anims.IsArray()) {
        for (rapidjson::SizeType k = 0; k < anims.Size(); ++k) {
            const rapidjson::Value& anim = anims[k];
            // Has to come before both skips below, so that tips gets one element per entry. If the
            // second entry is left out, the third picture still finds its tip at tips[2].
            result.tips.push_back(stringMember(anim, "tip"));
            // Tested before the range check, which would otherwise log a warning for each reserved
            // number.
            if (isReserved(anim)) continue;
            const int type = intMember(anim, "type");
            if (!isUsableType(type)) {
                engine::logWarning("follow list: picture %u has type %d, left out", k + 1, type);
                continue;
            }
            // The id comes from the place in "anims", not from the size of pictures, so a skipped
            // entry leaves a gap and later ids do not shift. The type is already known to be 1 to
            // 5 here, but fee is narrowed to 16 bits without a check.
            result.pictures.push_back({static_cast<std::int16_t>(intMember(anim, "fee")),
                                       static_cast<std::int16_t>(type), intMember(anim, "order"),
                                       static_cast<int>(k) + 1});
        }
    }
    result.middle = catalogue.getKey("middle", 1);
    return result;
}

std::vector<PromotionItem> readPromotionItems(const JsonConfig& catalogue) {
    std::vector<PromotionItem> items;
    const rapidjson::Value& newgames = catalogue.get("newgames");
    if (!newgames.IsArray()) return items;
    for (const rapidjson::Value& game : newgames.GetArray()) {
        const int intype = intMember(game, "intype");
        // An item with an intype such as 7 is stored with 0 instead of being dropped, because
        // removing it would shift the places that later item numbers are built from.
        items.push_back(
            {isUsableType(intype) ? intype : 0, stringMember(game, "img"), stringMember(game, "url")});
    }
    return items;
}

bool isPromotionListed(const PromotionItem& item) {
    // Both tests come before any file lookup, since the name is appended to the writable path as
    // it stands.
    if (item.intype == 0 || !engine::FileUtils::staysInsideRoot(item.img)) return false;
    const engine::FileUtils& files = engine::FileUtils::instance();
    return files.isFileExist(files.writablePath() + item.img) || files.isFileExist(item.img);
}
