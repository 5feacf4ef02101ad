// QzTextTable: checking, lookup with the English fallback, and language matching.
#include "game/core/QzTextTable.h"

#include <cctype>

namespace {

// "pt_BR.UTF-8" -> "pt-br": the encoding and the modifier go, "_" becomes "-", lower case.
std::string normalisedTag(const std::string& tag) {
    std::string out;
    for (char c : tag) {
        if (c == '.' || c == '@') break;
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string primaryLanguage(const std::string& normalised) {
    // Without a "-" find returns npos and substr keeps the whole tag: "pt-br" gives "pt", "fr"
    // stays "fr".
    return normalised.substr(0, normalised.find('-'));
}

const rapidjson::Value* member(const rapidjson::Value& object, const std::string& name) {
    if (!object.IsObject()) return nullptr;
    // StringRef points at the name without copying it, which is enough for a lookup that ends
    // before the name goes away.
    auto found = object.FindMember(rapidjson::StringRef(name.c_str(), name.size()));
    return found == object.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

// A root or an English entry of the wrong kind ends the check at once, since nothing can be
// compared without them; after that, problems are collected across the languages so that one run
// reports them together.
std::vector<std::string> QzTextTable::check(const rapidjson::Value& root) {
    if (!root.IsObject()) return {"the text table is not an object"};
    const rapidjson::Value* english = member(root, kFallbackLanguage);
    if (!english || !english->IsObject()) return {"the text table has no English texts"};
    std::vector<std::string> problems;
    for (const auto& language : root.GetObject()) {
        const std::string tag = language.name.GetString();
        if (!language.value.IsObject()) {
            problems.push_back(tag + ": not an object of texts");
            // The loops below call GetObject, which requires an object.
            continue;
        }
        for (const auto& text : language.value.GetObject()) {
            if (!text.value.IsString() || text.value.GetStringLength() == 0) {
                problems.push_back(tag + ": '" + text.name.GetString() + "' is not a text");
            }
        }
        for (const auto& key : english->GetObject()) {
            // Only presence is tested here; a key that is present with an empty or non-string
            // value was already reported by the loop above.
            if (!member(language.value, key.name.GetString())) {
                problems.push_back(tag + ": no text for '" + key.name.GetString() + "'");
            }
        }
    }
    return problems;
}

std::vector<std::string> QzTextTable::languages(const rapidjson::Value& root) {
    std::vector<std::string> tags;
    if (!root.IsObject()) return tags;
    for (const auto& language : root.GetObject()) tags.emplace_back(language.name.GetString());
    return tags;
}

const char* QzTextTable::text(const rapidjson::Value& root, const std::string& language,
                              const std::string& key) {
    // A value that is not a string counts as missing, so the English text is tried next. The
    // returned pointer belongs to the document and lasts only as long as that value does.
    for (const std::string& tag : {language, std::string(kFallbackLanguage)}) {
        const rapidjson::Value* texts = member(root, tag);
        const rapidjson::Value* found = texts ? member(*texts, key) : nullptr;
        if (found && found->IsString()) return found->GetString();
    }
    return nullptr;
}

std::string QzTextTable::matchLanguage(const std::string& requested,
                                       const std::vector<std::string>& available) {
    const std::string wanted = normalisedTag(requested);
    // A request such as "" or ".UTF-8" normalises to nothing and goes straight to English.
    if (!wanted.empty()) {
        // Exact tags get a full pass first, so that an earlier relative cannot win: with "pt-PT"
        // before "pt-BR", "pt_BR.UTF-8" still finds "pt-BR", while plain "pt" takes "pt-PT" in the
        // second pass.
        for (const std::string& tag : available) {
            if (normalisedTag(tag) == wanted) return tag;
        }
        for (const std::string& tag : available) {
            if (primaryLanguage(normalisedTag(tag)) == primaryLanguage(wanted)) return tag;
        }
    }
    // Returned even when the available list is empty or lacks English.
    return kFallbackLanguage;
}

bool QzTextTable::isRightToLeft(const std::string& language) {
    // Region and encoding are dropped first, so "ar_EG.UTF-8" counts as "ar".
    const std::string primary = primaryLanguage(normalisedTag(language));
    return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

std::string QzTextTable::voicePath(const std::string& language, const std::string& key) {
    // The tag goes in as given, so it has to be in the table's own spelling, and nothing here
    // tests that the sound exists.
    return "voice/" + language + "/" + key + ".mp3";
}
