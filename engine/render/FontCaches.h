// The engine's fonts: the FreeType library, every face opened (shared by every label that uses its
// file), the fonts of the content pack, and what the lookups found per name and per character.
// Owned by the engine (engine/context) and freed with it, the faces before the library.
// Engine thread only, like all of FreeType's use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct FT_LibraryRec_;

namespace engine {

class FontFace;

struct FontCaches {
    // The running engine's.
    static FontCaches& instance();

    FontCaches();
    ~FontCaches();
    FontCaches(const FontCaches&) = delete;
    FontCaches& operator=(const FontCaches&) = delete;

    // Made on first use; null (after a log line) when FreeType cannot start.
    FT_LibraryRec_* library();

    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    std::vector<FontFace*> packFonts;
    // The font found for each name, and the fallback for each character and language.
    std::unordered_map<std::string, FontFace*> found;
    std::map<std::pair<std::string, char32_t>, FontFace*> answers;
    // The fallbacks already used in each language, tried first.
    std::map<std::string, std::vector<FontFace*>> usedFallbacks;
    std::string language;

private:
    FT_LibraryRec_* library_ = nullptr;
    bool libraryTried_ = false;
};

}  // namespace engine
