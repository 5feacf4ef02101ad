// The spoken texts through espeak-ng's library (synchronous mode, samples gathered by its callback).
#include "texts/Voices.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>

#include "common/Pack.h"
#include "game/core/QzTextTable.h"

namespace content {
namespace {

// A little slower and higher than espeak-ng's defaults (175 words a minute, pitch 50): the listeners
// are small children.
constexpr int kWordsPerMinute = 150;
constexpr int kPitch = 60;
// Speech needs far less than music: 32 kbit/s at espeak-ng's 22.05 kHz.
constexpr int kBitRate = 32;

int startEspeak() {
    static const int rate = [] {
        const int sampleRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0)
            throw std::runtime_error("voices: espeak-ng cannot start (is espeak-ng-data there?)");
        espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT* events) {
            auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
            if (samples && count > 0) out->insert(out->end(), samples, samples + count);
            return 0;
        });
        return sampleRate;
    }();
    return rate;
}

// Line breaks are for the eye; the voice reads on.
std::string asSpoken(const Translation& t) {
    std::string text = *t.spoken ? t.spoken : t.text;
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

int speechSampleRate() { return startEspeak(); }

std::vector<std::int16_t> speak(const std::string& voice, const std::string& text) {
    startEspeak();
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        throw std::runtime_error("voices: espeak-ng has no voice '" + voice + "'");
    }
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, kPitch, 0);
    std::vector<std::int16_t> samples;
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &samples) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
        throw std::runtime_error("voices: espeak-ng could not speak '" + text + "' with " + voice);
    }
    return samples;
}

void writeVoices(Pack& pack, const std::vector<Language>& languages) {
    for (const Language& language : languages) {
        for (const Translation& t : language.texts) {
            const std::vector<std::int16_t> samples = speak(language.voice, asSpoken(t));
            if (samples.empty())
                throw std::runtime_error("voices: no sound for " + language.tag + " " + t.key);
            pack.writeMp3(QzTextTable::voicePath(language.tag, t.key), samples, speechSampleRate(), kBitRate);
        }
    }
}

}  // namespace content
