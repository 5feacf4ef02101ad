// The browser lends a page no font files: every label is drawn with the content pack's fonts.
#include "engine/render/SystemFonts.h"

namespace engine {

SystemFontMatch matchSystemFamily(const std::string&) { return {}; }
FontFace* anySystemFont() { return nullptr; }
FontFace* systemFontWithCharacter(char32_t, const std::string&) { return nullptr; }

}  // namespace engine
