// Font lookup: from the font name a label asks for to an open FontFace.
//
// A name ending in ".ttf", ".otf" or ".ttc" is a font file, found through the file search. Any other
// name is a family that fontconfig resolves; generic families ("sans-serif", "serif", "monospace" …)
// take fontconfig's choice. When the family is not installed, or the file cannot be used, the lookup
// logs a "FONT:" line and falls back: the default family, then DejaVu Sans, then whatever font
// fontconfig offers. nullptr only when there is no usable font at all. Results are kept per name.
//
// A character that the label's font lacks is drawn with a fallback font: the first font that
// fontconfig sorts for that character and the text language (which decides, for one, between the
// Japanese and the Chinese forms of a Han character), checked to really hold it.
//
// Where fontconfig has no font (a phone), the fonts the content pack ships take over: added with
// addPackFont, the first is the default font and each fills in the characters the others lack.
// With fontconfig they only fill in what no installed font has.
#pragma once

#include <string>

namespace engine {

class FontFace;

constexpr const char* kDefaultFontFamily = "sans-serif";
constexpr const char* kFallbackFontFamily = "DejaVu Sans";

FontFace* findFont(const std::string& familyOrFile);

// `primary` when it has the character, else the fallback for it in a text of `language` (a tag, see
// setTextLanguage); `primary` when no font has it (its missing-glyph box is drawn then). Kept per
// character and language.
FontFace& fontForCharacter(FontFace& primary, char32_t character, const std::string& language);

// The language of the text being laid out, a tag such as "ja", "zh-CN" or "ar" ("" for none). It
// picks fallback fonts and tells the shaper the language's conventions.
void setTextLanguage(const std::string& tag);

// A font file of the content pack (a full path), for where fontconfig has none. False (with a
// "FONT:" line) when it cannot be read.
bool addPackFont(const std::string& path);
const std::string& textLanguage();

}  // namespace engine
