// Font lookup through the file search and fontconfig, with the fallback chain and a per-name cache.
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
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
    logWarning("FONT: no font is available; text will not be drawn");
    return nullptr;
}

}  // namespace

FontFace* findFont(const std::string& familyOrFile) {
    static std::unordered_map<std::string, FontFace*> found;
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
