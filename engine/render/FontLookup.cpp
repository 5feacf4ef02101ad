// Font lookup through the file search and the system's fonts, with the fallback chain and a per-name cache.
#include "engine/render/FontLookup.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCaches.h"
#include "engine/render/FontFace.h"
#include "engine/render/SystemFonts.h"

namespace engine {
namespace {

// Resolves font names and single characters to FontFace pointers, keeping the answers in the
// shared FontCaches. findFont looks in the per-name cache and on a miss runs lookUp, which walks
// the chain of fallbacks. fontForCharacter asks the primary face first and then fallbackFor, whose
// cache is keyed by language and character. Null answers are cached too, so addPackFont drops them
// once it has registered a font; otherwise a name or character that failed earlier would stay
// unresolved.
bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size()) return false;
    // Only the characters of the text are lowered, so the suffix must be given in lower case:
    // "A.TTF" ends in ".ttf", but nothing matches a suffix ".TTF". The cast matters because
    // tolower is undefined for negative values, which bytes above 127 have where char is signed.
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isFontFileName(const std::string& name) {
    return endsWithIgnoringCase(name, ".ttf") || endsWithIgnoringCase(name, ".otf") ||
           endsWithIgnoringCase(name, ".ttc");
}

// Null unless the family itself was found, so a substitute offered by the match is not mistaken
// for it.
FontFace* openExactFamily(const std::string& family) {
    SystemFontMatch match = matchSystemFamily(family);
    return match.familyFound ? FontFace::open(match.file, match.index) : nullptr;
}

FontFace* lookUp(const std::string& name) {
    std::string family = name.empty() ? kDefaultFontFamily : name;
    if (isFontFileName(name)) {
        const std::string path = FileUtils::instance().fullPathForFilename(name);
        if (FontFace* face = path.empty() ? nullptr : FontFace::open(path)) return face;
        logWarning("FONT: cannot use the font file %s, using %s", name.c_str(), kDefaultFontFamily);
        // After an unusable file the search goes on as if the default family had been asked for.
        family = kDefaultFontFamily;
    }
    const SystemFontMatch match = matchSystemFamily(family);
    if (match.familyFound) {
        if (FontFace* face = FontFace::open(match.file, match.index)) return face;
    }
    logWarning("FONT: no usable font of the family '%s', falling back to %s", family.c_str(),
               kFallbackFontFamily);
    if (FontFace* face = openExactFamily(kFallbackFontFamily)) return face;
    // A file named by the match is tried only after kFallbackFontFamily, so a known family is
    // preferred to a substitute.
    if (!match.file.empty()) {
        if (FontFace* face = FontFace::open(match.file, match.index)) return face;
    }
    if (FontFace* face = anySystemFont()) return face;
    const std::vector<FontFace*>& packFonts = FontCaches::instance().packFonts;
    if (!packFonts.empty()) return packFonts.front();
    logWarning("FONT: no font is available; text will not be drawn");
    return nullptr;
}

// Lookups that found nothing are forgotten when a pack font comes, which may have what was missing.
template <class Map>
void forgetMisses(Map& map) {
    // Erasing invalidates the iterator, so the loop continues from the one erase returns and
    // advances by itself only past entries it keeps.
    for (auto it = map.begin(); it != map.end();) it = it->second ? std::next(it) : map.erase(it);
}

FontFace* fallbackFor(char32_t character, const std::string& language) {
    // Fallbacks already found for the language are tried first: a text in one script asks
    // the system's fonts once, not once per character.
    std::map<std::pair<std::string, char32_t>, FontFace*>& answers = FontCaches::instance().answers;
    const auto key = std::make_pair(language, character);
    auto known = answers.find(key);
    if (known != answers.end()) return known->second;
    std::vector<FontFace*>& used = FontCaches::instance().usedFallbacks[language];
    FontFace* face = nullptr;
    for (FontFace* candidate : used) {
        if (candidate->hasGlyph(character)) {
            face = candidate;
            break;
        }
    }
    if (!face) {
        face = systemFontWithCharacter(character, language);
        for (FontFace* pack : FontCaches::instance().packFonts) {
            if (pack->hasGlyph(character)) {
                face = pack;
                break;
            }
        }
        // Faces are kept in order of discovery, so the earliest one that has a later character
        // supplies it, which keeps a run of text in one fallback font where possible.
        if (face) used.push_back(face);
    }
    answers.emplace(key, face);
    return face;
}

}  // namespace

FontFace& fontForCharacter(FontFace& primary, char32_t character, const std::string& language) {
    // Tested before the cache because the cached answers do not depend on the primary font; their
    // key holds only language and character.
    if (primary.hasGlyph(character)) return primary;
    FontFace* fallback = fallbackFor(character, language);
    return fallback ? *fallback : primary;
}

void setTextLanguage(const std::string& tag) { FontCaches::instance().language = tag; }

bool addPackFont(const std::string& path) {
    FontFace* face = FontFace::open(path);
    if (!face) return false;
    FontCaches& caches = FontCaches::instance();
    // Faces are compared by pointer, so one that open returns again is not listed twice.
    if (std::find(caches.packFonts.begin(), caches.packFonts.end(), face) == caches.packFonts.end())
        caches.packFonts.push_back(face);
    forgetMisses(caches.found);
    forgetMisses(caches.answers);
    return true;
}

const std::string& textLanguage() { return FontCaches::instance().language; }

FontFace* findFont(const std::string& familyOrFile) {
    std::unordered_map<std::string, FontFace*>& found = FontCaches::instance().found;
    auto it = found.find(familyOrFile);
    if (it != found.end()) return it->second;
    FontFace* face = lookUp(familyOrFile);
    // The key is the name as asked for, so "" and "sans-serif" have separate entries even though
    // both look up the same family.
    found.emplace(familyOrFile, face);
    return face;
}

}  // namespace engine
