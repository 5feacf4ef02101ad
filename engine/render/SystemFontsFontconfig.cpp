// The system's fonts through fontconfig (the desktop), for the font lookup.
#include "engine/render/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

#include "engine/base/Log.h"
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

// fontconfig writes languages in lower case ("zh-cn").
std::string fontconfigLanguage(const std::string& tag) {
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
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

}  // namespace

SystemFontMatch matchSystemFamily(const std::string& family) {
    SystemFontMatch result;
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

// The first font in fontconfig's list that FreeType can open.
FontFace* anySystemFont() {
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

// The fonts fontconfig sorts for the character, best first; the first that really has it.
FontFace* systemFontWithCharacter(char32_t character, const std::string& tag) {
    const std::string language = fontconfigLanguage(tag);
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

}  // namespace engine

// fontconfig 2.14 loses a few hundred bytes while parsing the system configuration, once per
// process; sanitizer builds would report that as our leak. Weak, so a project-wide list can replace it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
