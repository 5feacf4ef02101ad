// QzTextTable: the rules of the text table "data/strings.json". Its root maps a language tag ("en",
// "pt-BR", "zh-CN" ...) to an object mapping each text key to its UTF-8 text; English ("en") is the
// language every other one falls back to, and each language holds every key of English. Each text
// is also spoken: its voice is the sound "voice/<tag>/<key>.mp3" of the pack.
//
// Also how a language asked for by the host ("fr_CA.UTF-8", "pt", "zh-Hant-TW") is matched to one
// of the table's: the same tag, else the same language with another region or script, else English.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

class QzTextTable {
public:
    static constexpr const char* kFallbackLanguage = "en";

    // Every reason the table cannot be used as it is: not an object, no English, a language that
    // is not an object of texts, a text that is not a non-empty string, a key of English missing
    // in a language. Empty when the table is sound; the content build and the update check refuse
    // any other.
    static std::vector<std::string> check(const rapidjson::Value& root);

    // The tags of the languages the table holds, in its order.
    static std::vector<std::string> languages(const rapidjson::Value& root);

    // The text of `key` in `language`, else in English; nullptr when neither has it.
    static const char* text(const rapidjson::Value& root, const std::string& language,
                            const std::string& key);

    // The tag of `available` that fits the language asked for; English when none does. A POSIX
    // locale ("pt_BR.UTF-8", "de_DE@euro") counts as its language tag; case does not matter.
    static std::string matchLanguage(const std::string& requested, const std::vector<std::string>& available);

    // Whether the language is written from right to left (Arabic, Hebrew, Persian, Urdu).
    static bool isRightToLeft(const std::string& language);

    // "voice/<tag>/<key>.mp3".
    static std::string voicePath(const std::string& language, const std::string& key);
};
