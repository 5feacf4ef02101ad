// Writes the text table "data/strings.json": for each language, by its tag, the short messages the
// game shows in a tip label or a dialog. A child who cannot read hears each one too: the voices are
// written beside it (Voices.cpp). The generator refuses a set in which some language lacks a key.
#include <set>
#include <stdexcept>

#include "content/Generators.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"
#include "content/texts/Language.h"
#include "content/texts/TextFonts.h"
#include "content/texts/Voices.h"

namespace content {

std::vector<Language> allLanguages() {
    return {english(), spanish(), french(), german(), portugueseBrazil(),  italian(),
            russian(), turkish(), arabic(), hindi(),  chineseSimplified(), japanese()};
}

std::vector<std::string> checkLanguages(const std::vector<Language>& languages) {
    std::vector<std::string> problems;
    if (languages.empty()) return {"no language at all"};
    auto keysOf = [&problems](const Language& language) {
        std::set<std::string> keys;
        for (const Translation& t : language.texts) {
            if (!keys.insert(t.key).second) problems.push_back(language.tag + ": key '" + t.key + "' twice");
            if (std::string(t.text).empty())
                problems.push_back(language.tag + ": empty text for '" + t.key + "'");
        }
        return keys;
    };
    const std::set<std::string> reference = keysOf(languages.front());
    std::set<std::string> tags;
    for (const Language& language : languages) {
        if (!tags.insert(language.tag).second) problems.push_back("language '" + language.tag + "' twice");
        if (&language == &languages.front()) continue;
        const std::set<std::string> keys = keysOf(language);
        for (const std::string& key : reference) {
            if (!keys.count(key)) problems.push_back(language.tag + ": no text for '" + key + "'");
        }
        for (const std::string& key : keys) {
            if (!reference.count(key))
                problems.push_back(language.tag + ": '" + key + "' is not a key of " + languages.front().tag);
        }
    }
    return problems;
}

void generateTexts(Pack& pack) {
    const std::vector<Language> languages = allLanguages();
    const std::vector<std::string> problems = checkLanguages(languages);
    if (!problems.empty()) {
        std::string all;
        for (const std::string& problem : problems) all += "\n  " + problem;
        throw std::runtime_error("texts: the text table is incomplete:" + all);
    }
    JsonObject table;
    for (const Language& language : languages) {
        JsonObject texts;
        for (const Translation& t : language.texts) texts.set(t.key, t.text);
        table.set(language.tag, texts);
    }
    pack.writeScrambledJson("data/strings.json", table.text());
    writeVoices(pack, languages);
    writeTextFonts(pack, languages);
}

}  // namespace content
