// The silent audio backend: opens no device and plays nothing, but keeps the bookkeeping of a real
// backend (ids, what is playing) and records every call in order, so tests can check what the game
// played. It is also the fallback when no audio device can be opened.
//
// It has no clock: a looped track or effect plays until it is stopped, a one-shot one ends at once.
// Like a real backend it resolves each name and logs "AUDIO: ..." for a missing file.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/audio/Audio.h"

namespace engine {

struct AudioCall {
    enum class Op {
        PlayMusic,
        StopMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAll,
        ResumeAll,
        SetMusicVolume,
        SetEffectsVolume
    };
    Op op;
    std::string file;    // play calls: the name as the caller gave it
    bool loop = false;   // play calls
    bool found = false;  // play calls: the file exists
    int id = 0;          // PlayEffect: the id returned (0 when nothing started); StopEffect: the id given
    float volume = 0;    // volume calls, after clamping
};

class SilentAudio : public Audio {
public:
    const char* name() const override { return "silent"; }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return !music_.empty(); }

    EffectId playEffect(const std::string& file, bool loop) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(EffectId id) const override { return loopingEffects_.count(id) != 0; }

    void pauseAll() override;
    void resumeAll() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The looped track now playing, as named by the caller; empty when none.
    const std::string& currentMusic() const { return music_; }

private:
    AudioCall& record(AudioCall::Op op);

    std::vector<AudioCall> calls_;
    std::string music_;
    std::set<EffectId> loopingEffects_;
    EffectId lastId_ = 0;
};

}  // namespace engine
