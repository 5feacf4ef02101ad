// The pack's shared sounds and its text table, checked the way the game reads them: every sound the
// game plays by name is there, is a complete MP3 stream of a sensible length and decodes in the SDL
// mixer; the text table unscrambles, holds every message in every language and speaks each.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/sdl/SdlAudio.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzTextTable.h"
#include "content/texts/Language.h"
#include "tests/support/EngineSandbox.h"

namespace {

const std::string kPack = std::string(QZ_PACK_DIR) + "/";

struct GameSound {
    const char* name;
    bool tune;  // background music (looped) rather than a one-shot effect
};

// Every shared sound the game plays by name (the guided-drawing pictures bring their own jingles).
const GameSound kSounds[] = {
    {"music/bgm.mp3", true},           {"music/bgm2.mp3", true},
    {"music/button.mp3", false},       {"music/book.mp3", false},
    {"music/save.mp3", false},         {"music/save_fail.mp3", false},
    {"music/enter_select.mp3", false},
    {"music/confirm_over.mp3", false}, {"music/finish_allstep.mp3", false},
    {"music/toogood1.mp3", false},     {"music/toogood2.mp3", false},
    {"music/celebrate1.mp3", false},   {"music/celebrate2.mp3", false},
    {"music/celebrate3.mp3", false},   {"music/celebrate4.mp3", false},
    {"music/celebrate5.mp3", false},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Mp3Stream {
    int frames = 0;
    double seconds = 0.0;
    std::string error;  // empty when the bytes are frames from start to end
};

// Walks the MPEG audio Layer III frame headers from the first byte to the last, allowing the ID3
// tags an encoder may add at either end.
Mp3Stream scanMp3(const std::string& bytes) {
    static const int kBitrates[2][15] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},  // MPEG-1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // MPEG-2 and 2.5
    };
    static const int kRates[3] = {44100, 48000, 32000};
    Mp3Stream out;
    const auto fail = [&out](const std::string& why) {
        out.error = why;
        return out;
    };
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t pos = 0;
    std::size_t end = bytes.size();
    if (end >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        pos =
            10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 | (byte(9) & 0x7f));
    }
    if (end >= 128 && bytes.compare(end - 128, 3, "TAG") == 0) end -= 128;
    int streamRate = 0;
    while (pos < end) {
        if (pos + 4 > end) return fail("a cut-off frame header at byte " + std::to_string(pos));
        const std::uint32_t h = static_cast<std::uint32_t>(byte(pos)) << 24 | byte(pos + 1) << 16 |
                                byte(pos + 2) << 8 | byte(pos + 3);
        const int version = (h >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int layer = (h >> 17) & 3;    // 1: Layer III
        const int bitrateIndex = (h >> 12) & 15;
        const int rateIndex = (h >> 10) & 3;
        if ((h >> 21) != 0x7ff || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
            rateIndex == 3) {
            return fail("no frame header at byte " + std::to_string(pos));
        }
        const bool mpeg1 = version == 3;
        const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        if (streamRate != 0 && rate != streamRate) return fail("the sample rate changes");
        streamRate = rate;
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        pos += static_cast<std::size_t>(samples / 8 * bitrate / rate + ((h >> 9) & 1));
        ++out.frames;
        out.seconds += static_cast<double>(samples) / rate;
    }
    if (pos != end) return fail("the last frame runs past the end of the file");
    return out;
}

TEST(SoundPack, EverySoundIsAWholeMp3StreamOfItsKindsLength) {
    for (const GameSound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const std::string bytes = readFile(kPack + sound.name);
        if (bytes.empty()) {
            ADD_FAILURE() << "missing or empty";
            continue;
        }
        const Mp3Stream mp3 = scanMp3(bytes);
        EXPECT_EQ(mp3.error, "");
        if (sound.tune) {
            // Long enough not to wear on anyone as it loops, short enough to keep the pack small.
            EXPECT_GE(mp3.seconds, 10.0);
            EXPECT_LE(mp3.seconds, 60.0);
        } else {
            // Effects answer a tap or a finished step; one that drags on would talk over the next.
            EXPECT_GE(mp3.seconds, 0.05);
            EXPECT_LE(mp3.seconds, 4.0);
        }
    }
}

TEST(SoundPack, TheFrameScanRejectsWhatIsNoMp3) {
    const std::string good = readFile(kPack + "music/button.mp3");
    ASSERT_GT(good.size(), 200u);
    EXPECT_NE(scanMp3(std::string(4096, '\x5a')).error, "");
    EXPECT_NE(scanMp3(good.substr(0, good.size() - 100)).error, "") << "a cut-off file";
    EXPECT_NE(scanMp3(good + "junk").error, "") << "trailing bytes";
}

// The mixer on SDL's dummy driver, reading from the pack as the game's assets root.
class SoundPackMixer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        engine::FileUtils::instance().setAssetsRoot(kPack);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = engine::SdlAudio::open();
        ASSERT_NE(audio, nullptr) << "the dummy driver always has a device";
    }
    void TearDown() override {
        audio.reset();
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test
    std::unique_ptr<engine::SdlAudio> audio;
};

TEST_F(SoundPackMixer, DecodesEverySound) {
    std::size_t effects = 0;
    for (const GameSound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        if (sound.tune) {
            audio->playMusic(sound.name, true);
            EXPECT_TRUE(audio->isMusicPlaying());
            audio->stopMusic();
        } else {
            const engine::Audio::EffectId id = audio->playEffect(sound.name, false);
            EXPECT_GT(id, 0);
            audio->stopEffect(id);
            ++effects;
        }
    }
    EXPECT_EQ(audio->cachedEffectCount(), effects) << "each effect decoded into its own chunk";
    // Any "AUDIO:" line means a file was missing, or the mixer has no MP3 decoder or could not decode.
    EXPECT_EQ(engine::capturedLogLines(), std::vector<std::string>{});
}

TEST(SoundPack, MusicFolderHoldsOnlyNamesTheGamePlays) {
    // A misspelt name would leave the game silent and the file unused; picture jingles are "spine" + n.
    std::set<std::string> known;
    for (const GameSound& sound : kSounds) known.insert(sound.name);
    const std::regex jingle("music/spine[1-9][0-9]*\\.mp3");
    for (const auto& entry : std::filesystem::directory_iterator(kPack + "music")) {
        const std::string name = "music/" + entry.path().filename().string();
        EXPECT_TRUE(known.count(name) == 1 || std::regex_match(name, jingle)) << name;
    }
}

// The table as the game reads it, and the spoken text beside each entry: a whole MP3 of a length
// a tip can carry, which the mixer decodes.
TEST_F(SoundPackMixer, TheTextTableHoldsEveryTextOfEveryLanguageWithItsVoice) {
    const std::string path = kPack + "data/strings.json";
    JsonConfig plain;
    plain.loadFile(path, false);
    EXPECT_FALSE(plain.document().IsObject()) << "the table must be stored scrambled";
    engine::clearCapturedLog();  // the failed plain read logged a line, as it should
    JsonConfig table;
    table.loadFile(path, true);
    EXPECT_EQ(QzTextTable::check(table.document()), std::vector<std::string>{});

    std::vector<std::string> tags;
    for (const content::Language& language : content::allLanguages()) tags.push_back(language.tag);
    EXPECT_EQ(QzTextTable::languages(table.document()), tags);
    EXPECT_EQ(tags, (std::vector<std::string>{"en", "es", "fr", "de", "pt-BR", "it", "ru", "tr", "ar", "hi",
                                              "zh-CN", "ja"}));

    std::size_t voices = 0;
    for (const std::string& tag : tags) {
        for (const auto& text : table.get("en").GetObject()) {
            const std::string voice = QzTextTable::voicePath(tag, text.name.GetString());
            SCOPED_TRACE(voice);
            const Mp3Stream mp3 = scanMp3(readFile(kPack + voice));
            EXPECT_EQ(mp3.error, "");
            // Long enough to be words, short enough to end about when the tip fades (3 s).
            EXPECT_GE(mp3.seconds, 0.4);
            EXPECT_LE(mp3.seconds, 4.5);
            const engine::Audio::EffectId id = audio->playEffect(voice.c_str(), false);
            EXPECT_GT(id, 0);
            audio->stopEffect(id);
            ++voices;
        }
    }
    EXPECT_GE(voices, 12u * 6u);
    EXPECT_EQ(engine::capturedLogLines(), std::vector<std::string>{});
}

}  // namespace
