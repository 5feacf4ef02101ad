// The SDL2_mixer backend on SDL's dummy driver (no sound card needed): real MP3 and WAV files made
// here are decoded and mixed, ids follow their channels, and bad files only log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/sdl/BestAudio.h"
#include "engine/platform/audio/sdl/SdlAudio.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

// A mono 16-bit PCM WAV with a 440 Hz tone.
std::string toneWav(double seconds) {
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine:
    // put(22050, 4) gives 22 56 00 00 in hex.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8
    // of the data header, then 2 per frame. Two seconds are 44100 frames, so 88236.
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The product is already a double when it is divided by the rate, so no integer division
        // flattens the wave.
        const double sample = 8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        // Through the signed type first: converting a negative double straight to unsigned is
        // undefined, while -1 as int16_t becomes 0xffff and is written as ff ff.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)), 2);
    }
    return out;
}

// Waits for the audio thread, which plays in real time even on the dummy driver.
bool becomesTrueWithin(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, so a condition that came true during the final sleep still counts.
    return condition();
}

bool hasLogLineStartingWith(const std::string& prefix) {
    for (const std::string& line : engine::capturedLogLines())
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// The sound files are made once for the whole suite, while each test opens its own backend. Only
// one can be open at a time, so each test has to close its own before the next begins.
class SdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // MP3 fixtures come from the LAME encoder (installed by scripts/setup), from WAV made here.
        qztest::TempDir* dir = new qztest::TempDir();
        fixtures = dir;
        qztest::writeRaw(dir->file("long.wav"), toneWav(2.0));
        qztest::writeRaw(dir->file("short.wav"), toneWav(0.15));
        for (const char* name : {"long", "short"}) {
            const std::string command = "lame --quiet '" + dir->file(std::string(name) + ".wav") + "' '" +
                                        dir->file(std::string(name) + ".mp3") + "'";
            // After one failure the && skips the remaining encodings and the flag stays false, so
            // SetUp fails each test with the reason.
            lameWorked = lameWorked && std::system(command.c_str()) == 0;
        }
        // One repeated byte, never the 0xff that begins an MPEG frame, so a decoder finds no sound
        // in it.
        qztest::writeRaw(dir->file("garbage.mp3"), std::string(4096, '\x5a'));
    }
    static void TearDownTestSuite() {
        delete fixtures;
        fixtures = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(lameWorked) << "the 'lame' encoder is needed to make the MP3 fixtures";
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        // Some tests expect an empty log, so lines left from before must go.
        engine::clearCapturedLog();
        engine::FileUtils::instance().setAssetsRoot(fixtures->path());
        // Set before open(), because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = engine::SdlAudio::open();
        ASSERT_NE(audio, nullptr) << "the dummy driver always has a device";
    }
    void TearDown() override {
        // Closes the mixer while the engine sandbox still exists. Harmless when SetUp failed
        // before opening it.
        audio.reset();
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static qztest::TempDir* fixtures;
    static bool lameWorked;
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test
    std::unique_ptr<engine::SdlAudio> audio;
};

qztest::TempDir* SdlAudioTest::fixtures = nullptr;
bool SdlAudioTest::lameWorked = true;

TEST_F(SdlAudioTest, EffectsPlayStopAndEndByThemselves) {
    for (const char* file : {"long.mp3", "long.wav"}) {
        SCOPED_TRACE(file);
        // Looped, so only stopEffect can end it.
        const int looped = audio->playEffect(file, true);
        ASSERT_GT(looped, 0);
        EXPECT_TRUE(audio->isEffectPlaying(looped));
        audio->stopEffect(looped);
        EXPECT_FALSE(audio->isEffectPlaying(looped));

        // file + 4 skips "long" and keeps the extension: "long.mp3" gives "short.mp3".
        const int once = audio->playEffect(std::string("short") + (file + 4), false);
        ASSERT_GT(once, looped);
        EXPECT_TRUE(audio->isEffectPlaying(once));
        EXPECT_TRUE(becomesTrueWithin(3.0, [&] { return !audio->isEffectPlaying(once); }));
    }
    // Two lengths in two formats, each file cached once.
    EXPECT_EQ(audio->cachedEffectCount(), 4u);
    EXPECT_TRUE(engine::capturedLogLines().empty());
}

TEST_F(SdlAudioTest, StaleIdNeverStopsTheEffectThatReusedItsChannel) {
    const int first = audio->playEffect("short.mp3", false);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(becomesTrueWithin(3.0, [&] { return !audio->isEffectPlaying(first); }));
    // Every channel is free again, so the next effect takes the first one's channel.
    const int second = audio->playEffect("long.mp3", true);
    audio->stopEffect(first);
    // 0 is what a failed playEffect returns, so callers may pass it on and nothing stops.
    audio->stopEffect(0);
    EXPECT_TRUE(audio->isEffectPlaying(second));
    EXPECT_EQ(audio->cachedEffectCount(), 2u);
}

TEST_F(SdlAudioTest, ChannelPoolGrowsWhenEveryChannelIsBusy) {
    std::vector<int> ids;
    // Looping effects never give a channel back, so all 40 need one at the same time, though they
    // share a single cached sound.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("long.mp3", true));
    for (int id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    EXPECT_EQ(audio->cachedEffectCount(), 1u);
    audio->pauseAll();
    // A paused effect still counts as playing, and so does paused music.
    EXPECT_TRUE(audio->isEffectPlaying(ids.front()));
    audio->resumeAll();
    audio->stopAllEffects();
    for (int id : ids) EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioTest, MusicLoopsOrEndsAndStops) {
    audio->setMusicVolume(0.5f);
    audio->playMusic("long.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseAll();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->resumeAll();
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());

    audio->playMusic("short.mp3", false);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_TRUE(becomesTrueWithin(3.0, [&] { return !audio->isMusicPlaying(); }));

    // A track that cannot be found still replaces the one playing.
    audio->playMusic("long.wav", true);
    audio->playMusic("music/none.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioTest, MissingOrUndecodableSoundsOnlyLog) {
    EXPECT_EQ(audio->playEffect("garbage.mp3", false), 0);
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: cannot decode sound 'garbage.mp3'"));
    EXPECT_EQ(audio->playEffect("music/none.mp3", false), 0);
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: no sound file 'music/none.mp3'"));
    audio->playMusic("garbage.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: cannot decode music 'garbage.mp3'"));
    // Sounds that failed to load leave no entry behind.
    EXPECT_EQ(audio->cachedEffectCount(), 0u);

    // The backend still plays what it can.
    EXPECT_GT(audio->playEffect("short.wav", false), 0);
}

TEST_F(SdlAudioTest, OnlyOneMixerAtATime) {
    EXPECT_EQ(engine::SdlAudio::open(), nullptr);
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: the SDL mixer is already open"));
    // The old mixer must be closed first: in a plain assignment open() would run while it still
    // exists and return null.
    audio.reset();
    audio = engine::SdlAudio::open();
    EXPECT_NE(audio, nullptr);
}

TEST_F(SdlAudioTest, BestBackendFallsBackToSilentWithoutADevice) {
    audio.reset();
    // The temporary backend is destroyed at the end of this statement, which frees the mixer. The
    // next attempt therefore fails because of its driver and not because a mixer is open.
    EXPECT_STREQ(engine::createBestAudioBackend()->name(), "sdl");

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<engine::Audio> best = engine::createBestAudioBackend();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_STREQ(best->name(), "silent");
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: cannot start SDL audio"));
    EXPECT_TRUE(hasLogLineStartingWith("AUDIO: no audio device, the game runs silent"));
}

}  // namespace
