// Font lookup through the file search and fontconfig, with the fallback chain and a per-name cache.
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCaches.h"
#include "engine/render/FontFace.h"

namespace engine {
namespace {

// Loaded once; fontconfig's configuration lives as long as the process.
FcConfig* config() {
    static FcConfig* loaded = [] {
        FcConfig* created = FcInitLoadConfigAndFonts();
        if (!created) logWarning("FONT: fontconfig could not load its configuration");
        return created;
    }();
    return loaded;
}

bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isFontFileName(const std::string& name) {
    return endsWithIgnoringCase(name, ".ttf") || endsWithIgnoringCase(name, ".otf") ||
           endsWithIgnoringCase(name, ".ttc");
}

bool isGenericFamily(const std::string& family) {
    static const char* const kGeneric[] = {"sans-serif", "sans",      "serif",   "monospace",
                                           "mono",       "system-ui", "cursive", "fantasy"};
    for (const char* generic : kGeneric) {
        if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(family.c_str()),
                               reinterpret_cast<const FcChar8*>(generic)) == 0) {
            return true;
        }
    }
    return false;
}

struct Match {
    std::string file;
    int index = 0;
    bool familyFound = false;  // the font carries the family asked for (or a generic was asked for)
};

Match matchFamily(const std::string& family) {
    Match result;
    FcConfig* fc = config();
    if (!fc) return result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc, pattern, &status);
    FcPatternDestroy(pattern);
    if (!match) return result;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        result.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &result.index);
        result.familyFound = isGenericFamily(family);
        FcChar8* name = nullptr;
        for (int i = 0;
             !result.familyFound && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            result.familyFound =
                FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        }
    }
    FcPatternDestroy(match);
    return result;
}

FontFace* openExactFamily(const std::string& family) {
    Match match = matchFamily(family);
    return match.familyFound ? FontFace::open(match.file, match.index) : nullptr;
}

// The first font in fontconfig's list that FreeType can open.
FontFace* anyFont() {
    FcConfig* fc = config();
    if (!fc) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(fc, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FontFace* face = nullptr;
    for (int i = 0; set && !face && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        face = FontFace::open(reinterpret_cast<const char*>(file), index);
    }
    if (set) FcFontSetDestroy(set);
    return face;
}

FontFace* lookUp(const std::string& name) {
    std::string family = name.empty() ? kDefaultFontFamily : name;
    if (isFontFileName(name)) {
        const std::string path = FileUtils::instance().fullPathForFilename(name);
        if (FontFace* face = path.empty() ? nullptr : FontFace::open(path)) return face;
        logWarning("FONT: cannot use the font file %s, using %s", name.c_str(), kDefaultFontFamily);
        family = kDefaultFontFamily;
    }
    const Match match = matchFamily(family);
    if (match.familyFound) {
        if (FontFace* face = FontFace::open(match.file, match.index)) return face;
    }
    logWarning("FONT: no usable font of the family '%s', falling back to %s", family.c_str(),
               kFallbackFontFamily);
    if (FontFace* face = openExactFamily(kFallbackFontFamily)) return face;
    if (!match.file.empty()) {
        if (FontFace* face = FontFace::open(match.file, match.index)) return face;
    }
    if (FontFace* face = anyFont()) return face;
    const std::vector<FontFace*>& packFonts = FontCaches::instance().packFonts;
    if (!packFonts.empty()) return packFonts.front();
    logWarning("FONT: no font is available; text will not be drawn");
    return nullptr;
}

// Lookups that found nothing are forgotten when a pack font comes, which may have what was missing.
template <class Map>
void forgetMisses(Map& map) {
    for (auto it = map.begin(); it != map.end();) it = it->second ? std::next(it) : map.erase(it);
}

// fontconfig writes languages in lower case ("zh-cn").
std::string fontconfigLanguage(const std::string& tag) {
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The fonts fontconfig sorts for the character, best first; the first that really has it.
FontFace* searchFontFor(char32_t character, const std::string& language) {
    FcConfig* fc = config();
    if (!fc) return nullptr;
    // No family: fontconfig would rank its sans-serif list above the language (and give Chinese
    // text the Japanese forms of its characters).
    FcPattern* pattern = FcPatternCreate();
    if (!language.empty()) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    }
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(fc, pattern, FcTrue, nullptr, &status);
    FcPatternDestroy(pattern);
    FontFace* found = nullptr;
    for (int i = 0; sorted && !found && i < sorted->nfont; ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, character) ||
            FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) {
            continue;
        }
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        FontFace* face = FontFace::open(reinterpret_cast<const char*>(file), index);
        if (face && face->hasGlyph(character)) found = face;
    }
    if (sorted) FcFontSetDestroy(sorted);
    return found;
}

FontFace* fallbackFor(char32_t character, const std::string& language) {
    // Fallbacks already found for the language are tried first: a text in one script asks
    // fontconfig once, not once per character.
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
        face = searchFontFor(character, fontconfigLanguage(language));
        for (FontFace* pack : FontCaches::instance().packFonts) {
            if (pack->hasGlyph(character)) {
                face = pack;
                break;
            }
        }
        if (face) used.push_back(face);
    }
    answers.emplace(key, face);
    return face;
}

}  // namespace

FontFace& fontForCharacter(FontFace& primary, char32_t character, const std::string& language) {
    if (primary.hasGlyph(character)) return primary;
    FontFace* fallback = fallbackFor(character, language);
    return fallback ? *fallback : primary;
}

void setTextLanguage(const std::string& tag) { FontCaches::instance().language = tag; }

bool addPackFont(const std::string& path) {
    FontFace* face = FontFace::open(path);
    if (!face) return false;
    FontCaches& caches = FontCaches::instance();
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
    found.emplace(familyOrFile, face);
    return face;
}

}  // namespace engine

// fontconfig 2.14 loses a few hundred bytes while parsing the system configuration, once per
// process; sanitizer builds would report that as our leak. Weak, so a project-wide list can replace it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
