// The text table's languages as the generator writes them: one file per language in languages/,
// each a function returning its texts. Every language holds exactly the keys of English (the
// generator refuses the pack otherwise), so a new key is added to every file, and a new language
// is one new file and one line in allLanguages().
#pragma once

#include <string>
#include <vector>

namespace content {

struct Translation {
    const char* key;
    // What the tip or dialog shows. Each fits its box at its size: a tip two lines of 32 points in
    // 310 x 96, a dialog question one line of 34 points in 540 x 80; "\n" breaks a tip's lines.
    const char* text;
    // What the voice says, when the text would be read badly as written ("" = the text itself).
    const char* spoken = "";
};

struct Language {
    std::string tag;    // the language tag the game asks for: "en", "pt-BR", "zh-CN" ...
    std::string voice;  // the espeak-ng voice that speaks it
    std::vector<Translation> texts;
};

Language english();
Language spanish();
Language french();
Language german();
Language portugueseBrazil();
Language italian();
Language russian();
Language turkish();
Language arabic();
Language hindi();
Language chineseSimplified();
Language japanese();

// English first: the language the game falls back to.
std::vector<Language> allLanguages();

// Every problem of the set: a language missing a key of English or holding one English lacks, an
// empty text, a tag used twice. Empty when the set is sound.
std::vector<std::string> checkLanguages(const std::vector<Language>& languages);

}  // namespace content
