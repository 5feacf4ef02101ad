// The spoken texts: every text of every language, read by espeak-ng in the language's voice and
// encoded with LAME as "voice/<tag>/<key>.mp3" (voicePath), so a child who cannot read hears the tip.
// Each text is said by a fresh espeak-ng, so its samples depend on nothing but the text, the voice and
// the settings; the encoder writes no tag; so the files are reproducible byte for byte, and a text
// that did not change keeps its bytes when others are added (an update does not fetch it again).
#pragma once

#include <string>
#include <vector>

#include "content/texts/Language.h"

namespace content {

class Pack;

// 16-bit mono samples of `text` spoken by `voice`, at speechSampleRate(). Throws when espeak-ng
// cannot start or does not know the voice.
std::vector<std::int16_t> speak(const std::string& voice, const std::string& text);
int speechSampleRate();

void writeVoices(Pack& pack, const std::vector<Language>& languages);

}  // namespace content
