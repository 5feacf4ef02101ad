// The fonts the texts need, for platforms without fontconfig: every font the engine picks on this
// machine for the characters of the text table, cut down (HarfBuzz's subsetter, which keeps the
// shaping rules the kept characters need) to exactly those characters. Written as "fonts/<n>.otf"
// with the list "fonts/list.txt", the default font first.
#pragma once

#include <vector>

#include "content/texts/Language.h"

namespace content {

class Pack;

constexpr const char* kTextFontList = "fonts/list.txt";

void writeTextFonts(Pack& pack, const std::vector<Language>& languages);

}  // namespace content
