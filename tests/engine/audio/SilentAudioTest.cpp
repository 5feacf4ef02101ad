// The silent backend's record of what played, its bookkeeping without a clock, missing files, and
// the process-wide backend slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioCall;
using Op = engine::AudioCall::Op;

// Drives the silent backend through two small files in a temporary assets root, then reads back
// its call list, its play state and the captured log. Neither file holds real audio, so a play
// succeeds here because its name resolves, not because of its bytes. SetUp changes process-wide
// state (log switches, captured lines, assets root) before each fixture test, and TearDown puts
// the log switches back. The last test leaves the fixture out and works on the backend slot with a
// sandbox of its own.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        // Names passed to the play calls are relative to this folder, so only the two files
        // written below can be found.
        engine::FileUtils::instance().setAssetsRoot(tmp.path());
        qztest::writeRaw(tmp.file("bgm.mp3"), "not decoded by this backend");
        qztest::writeRaw(tmp.file("click.mp3"), "x");
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test
    qztest::TempDir tmp;
    engine::SilentAudio audio;
};

TEST_F(SilentAudioTest, RecordsEveryCallInOrder) {
    audio.playMusic("bgm.mp3", true);
    const int first = audio.playEffect("click.mp3", false);
    const int second = audio.playEffect("click.mp3", true);
    audio.stopEffect(first);
    audio.pauseAll();
    audio.resumeAll();
    // Volumes are recorded after clamping to 0..1: 1.5 becomes 1.0 and -2.0 becomes 0.0, while
    // 0.25 stays as given.
    audio.setMusicVolume(1.5f);
    audio.setEffectsVolume(-2.0f);
    // NaN compares false with both limits, so it needs its own handling; it must be recorded as 0.
    audio.setEffectsVolume(std::nanf(""));
    audio.setMusicVolume(0.25f);
    audio.stopAllEffects();
    audio.stopMusic();

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    struct Expected {
        Op op;
        std::string file;
        bool loop;
        int id;
        float volume;
    };
    // Effect ids count up from 1, and a stop carries the id it was given: stopping the first sound
    // records id 1. Calls without an effect keep id 0.
    const std::vector<Expected> expected = {
        {Op::PlayMusic, "bgm.mp3", true, 0, 0},
        {Op::PlayEffect, "click.mp3", false, 1, 0},
        {Op::PlayEffect, "click.mp3", true, 2, 0},
        {Op::StopEffect, "", false, 1, 0},
        {Op::PauseAll, "", false, 0, 0},
        {Op::ResumeAll, "", false, 0, 0},
        {Op::SetMusicVolume, "", false, 0, 1.0f},
        {Op::SetEffectsVolume, "", false, 0, 0.0f},
        {Op::SetEffectsVolume, "", false, 0, 0.0f},
        {Op::SetMusicVolume, "", false, 0, 0.25f},
        {Op::StopAllEffects, "", false, 0, 0},
        {Op::StopMusic, "", false, 0, 0},
    };
    const std::vector<AudioCall>& calls = audio.calls();
    // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].op, expected[i].op);
        EXPECT_EQ(calls[i].file, expected[i].file);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_EQ(calls[i].id, expected[i].id);
        EXPECT_FLOAT_EQ(calls[i].volume, expected[i].volume);
        // Only calls that name a file can have found one; stops, pauses and volume changes leave
        // the flag false.
        EXPECT_EQ(calls[i].found, !expected[i].file.empty());
    }
    EXPECT_TRUE(engine::capturedLogLines().empty());

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(SilentAudioTest, LoopedSoundsPlayUntilStoppedOneShotsEndAtOnce) {
    const int looped = audio.playEffect("click.mp3", true);
    // Same file, separate id: stopping the first loop must leave this one playing.
    const int other = audio.playEffect("click.mp3", true);
    const int once = audio.playEffect("click.mp3", false);
    EXPECT_TRUE(audio.isEffectPlaying(looped));
    EXPECT_FALSE(audio.isEffectPlaying(once));
    audio.stopEffect(looped);
    EXPECT_FALSE(audio.isEffectPlaying(looped));
    EXPECT_TRUE(audio.isEffectPlaying(other));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(other));

    audio.playMusic("bgm.mp3", false);
    // Music follows the effects' rule: without a loop it counts as finished as soon as the call
    // returns.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("bgm.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "bgm.mp3");
    audio.pauseAll();
    // A pause is not a stop, so paused music still counts as playing.
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST_F(SilentAudioTest, MissingFileLogsAndPlaysNothing) {
    // Looping music is started first to show that a later failed playMusic also ends the track
    // before it.
    audio.playMusic("bgm.mp3", true);
    EXPECT_EQ(audio.playEffect("music/none.mp3", true), 0);
    audio.playMusic("music/gone.mp3", true);

    EXPECT_FALSE(audio.isMusicPlaying());
    // 0 is what a failed play returns, so it must not pass for a live sound, even though a loop
    // was asked for.
    EXPECT_FALSE(audio.isEffectPlaying(0));
    const std::vector<AudioCall>& calls = audio.calls();
    // Failed plays are recorded too: entry 0 is the good track, entries 1 and 2 the missing files.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[1].found);
    EXPECT_EQ(calls[1].id, 0);
    EXPECT_FALSE(calls[2].found);
    EXPECT_EQ(engine::capturedLogLines(),
              (std::vector<std::string>{"AUDIO: no sound file 'music/none.mp3'",
                                        "AUDIO: no sound file 'music/gone.mp3'"}));
    // The next id is still the first one: a failed play uses none up.
    EXPECT_EQ(audio.playEffect("click.mp3", false), 1);
}

TEST(AudioCurrent, DefaultsToSilentAndResetsToSilent) {
    qztest::EngineSandbox sandbox;  // an engine no test has given a backend yet
    EXPECT_STREQ(engine::Audio::current().name(), "silent");

    auto owned = std::make_unique<engine::SilentAudio>();
    // Taken before the move, which leaves the unique_ptr empty; it serves only to compare
    // addresses.
    engine::SilentAudio* installed = owned.get();
    engine::Audio::setCurrent(std::move(owned));
    EXPECT_EQ(&engine::Audio::current(), installed);

    // Null asks for the default backend, so current() still has an object to return.
    engine::Audio::setCurrent(nullptr);
    EXPECT_NE(&engine::Audio::current(), installed);
    EXPECT_STREQ(engine::Audio::current().name(), "silent");
}

}  // namespace
