// The fonts installed on the system, as the font lookup (FontLookup.h) asks for them: fontconfig
// on a desktop (SystemFontsFontconfig.cpp); none in the browser (web/SystemFontsNone.cpp), where
// the content pack's fonts serve alone.
#pragma once

#include <string>

namespace engine {

class FontFace;

struct SystemFontMatch {
    std::string file;  // empty: nothing matched
    int index = 0;
    bool familyFound = false;  // the font carries the family asked for (or a generic was asked for)
};

// The system's best match for a family name.
SystemFontMatch matchSystemFamily(const std::string& family);
// The first installed font that opens; nullptr when there is none.
FontFace* anySystemFont();
// The system's best font that really has `character` for a text of `language` (a tag such as
// "zh-CN"); nullptr when none has it.
FontFace* systemFontWithCharacter(char32_t character, const std::string& language);

}  // namespace engine
