// The spoken texts through espeak-ng's library (synchronous mode, samples gathered by its callback).
#include "content/texts/Voices.h"

#include <espeak-ng/speak_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "content/common/Pack.h"
#include "game/core/QzTextTable.h"

namespace content {
namespace {

// A little slower and higher than espeak-ng's defaults (175 words a minute, pitch 50): the listeners
// are small children.
constexpr int kWordsPerMinute = 150;
constexpr int kPitch = 60;
// Speech needs far less than music: 32 kbit/s at espeak-ng's 22.05 kHz.
constexpr int kBitRate = 32;

// espeak-ng keeps state from one text to the next (a text said twice in a row comes out slightly
// different), so each text is said by a fresh espeak-ng in a child process: the samples then depend
// on the text, the voice and the settings alone, whatever was said before. The child sends the
// sample rate, then the samples, through a pipe; its exit status says what failed.
enum ChildStatus { kSpoken = 0, kNoEspeak = 10, kNoVoice = 11, kNotSpoken = 12 };

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void speakInChild(int fd, const std::string& voice, const std::string& text) {
    static std::vector<std::int16_t> samples;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) _exit(kNoEspeak);
    espeak_SetSynthCallback([](short* wave, int count, espeak_EVENT*) {
        if (wave && count > 0) samples.insert(samples.end(), wave, wave + count);
        return 0;
    });
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) _exit(kNoVoice);
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, kPitch, 0);
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
        _exit(kNotSpoken);
    }
    const bool sent = writeAll(fd, &rate, sizeof rate) &&
                      writeAll(fd, samples.data(), samples.size() * sizeof(std::int16_t));
    _exit(sent ? kSpoken : kNotSpoken);
}

struct Speech {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

Speech speakFresh(const std::string& voice, const std::string& text) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("voices: no pipe for espeak-ng");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("voices: cannot start espeak-ng");
    if (child == 0) {
        ::close(fds[0]);
        speakInChild(fds[1], voice, text);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kNoEspeak)
        throw std::runtime_error("voices: espeak-ng cannot start (is espeak-ng-data there?)");
    if (code == kNoVoice) throw std::runtime_error("voices: espeak-ng has no voice '" + voice + "'");
    if (code != kSpoken || bytes.size() < sizeof(int)) {
        throw std::runtime_error("voices: espeak-ng could not speak '" + text + "' with " + voice);
    }
    Speech speech;
    std::memcpy(&speech.rate, bytes.data(), sizeof(int));
    speech.samples.resize((bytes.size() - sizeof(int)) / sizeof(std::int16_t));
    std::memcpy(speech.samples.data(), bytes.data() + sizeof(int),
                speech.samples.size() * sizeof(std::int16_t));
    return speech;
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

int speechSampleRate() {
    static const int rate = speakFresh("en", "a").rate;
    return rate;
}

std::vector<std::int16_t> speak(const std::string& voice, const std::string& text) {
    return speakFresh(voice, text).samples;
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
