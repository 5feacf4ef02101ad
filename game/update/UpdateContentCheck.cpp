// The catalogues through JsonConfig and the list readers, as the picture lists read them.
#include "game/update/UpdateContentCheck.h"

#include "game/core/JsonConfig.h"
#include "game/core/QzTextTable.h"
#include "game/follow/FollowSelectCatalogue.h"

namespace {

// The document itself decides whether the load worked: the outcome of `loadFile` is not looked at,
// and anything but a JSON object as root is refused. The checks below therefore start from an
// object and may look up keys in it. On refusal `why` holds the reason; on success it is left as
// it was.
bool loadScrambled(const std::string& path, JsonConfig& document, std::string& why) {
    document.loadFile(path, true);
    if (!document.document().IsObject()) {
        why = "does not load as a scrambled JSON object";
        return false;
    }
    return true;
}

// Pictures without a sort order are refused too, and so is a sort order without pictures.
bool checkFollowCatalogue(const JsonConfig& catalogue, std::string& why) {
    FollowCatalogue read = readFollowCatalogue(catalogue);
    if (read.pictures.empty() || read.sortOrder.empty()) {
        why = "lists no guided-drawing picture the list could show";
        return false;
    }
    return true;
}

bool checkFrameCatalogue(const JsonConfig& catalogue, std::string& why) {
    const rapidjson::Value& anims = catalogue.get("anims");
    bool usable = anims.IsArray() && !anims.Empty();
    // `usable` is tested first, so `Size()` is never asked of a value that is not an array, and
    // the loop stops at the first entry that is not an object.
    for (rapidjson::SizeType k = 0; usable && k < anims.Size(); ++k) usable = anims[k].IsObject();
    if (!usable) why = "lists no colouring picture the list could show";
    return usable;
}

bool checkTextTable(const JsonConfig& table, std::string& why) {
    const std::vector<std::string> problems = QzTextTable::check(table.document());
    if (!problems.empty()) {
        // Only the first problem is passed on; `why` carries a single reason.
        why = problems.front();
        return false;
    }
    // These keys must have text in the fallback language itself; a text in some other language
    // alone does not count.
    for (const char* key : {"update_ok", "update_err", "saveok"}) {
        if (!QzTextTable::text(table.document(), QzTextTable::kFallbackLanguage, key)) {
            why = std::string("has no text for \"") + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

// The whole name picks the check, and a name not listed here passes without its file being opened.
// `&&` keeps a check from running on a document that failed to load.
bool checkUpdatedContent(const std::string& name, const std::string& path, std::string& why) {
    using Check = bool (*)(const JsonConfig&, std::string&);
    Check check = name == "data/follow.json"    ? checkFollowCatalogue
                  : name == "data/frame.json"   ? checkFrameCatalogue
                  : name == "data/strings.json" ? checkTextTable
                                                : nullptr;
    if (!check) return true;
    JsonConfig document;
    return loadScrambled(path, document, why) && check(document, why);
}

std::vector<std::string> gameOwnUpdateFiles() { return {"data/follow_check.json"}; }
