// Font lookup: from the font name a label asks for to an open FontFace.
//
// A name ending in ".ttf", ".otf" or ".ttc" is a font file, found through the file search. Any other
// name is a family that fontconfig resolves; generic families ("sans-serif", "serif", "monospace" …)
// take fontconfig's choice. When the family is not installed, or the file cannot be used, the lookup
// logs a "FONT:" line and falls back: the default family, then DejaVu Sans, then whatever font
// fontconfig offers. nullptr only when there is no usable font at all. Results are kept per name.
#pragma once

#include <string>

namespace engine {

class FontFace;

constexpr const char* kDefaultFontFamily = "sans-serif";
constexpr const char* kFallbackFontFamily = "DejaVu Sans";

FontFace* findFont(const std::string& familyOrFile);

}  // namespace engine
