// The browser's audio backend: Web Audio. Each sound file is read from the page's file system,
// decoded once by the browser (MP3 and WAV alike) and kept per path; music and effects play
// through one gain each. Browsers start a page's audio only after a touch or a key: until then the
// context is suspended and what was asked plays from the first touch on (the page resumes it).
// Decoding is asynchronous, so a sound starts a moment after it is first asked for; it counts as
// playing from the request on. Engine thread (the page's main thread) only.
#pragma once

#include "engine/platform/audio/Audio.h"

namespace engine {

class WebAudio : public Audio {
public:
    WebAudio();
    ~WebAudio() override;

    const char* name() const override { return "webaudio"; }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;

    EffectId playEffect(const std::string& file, bool loop) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(EffectId id) const override;

    void pauseAll() override;
    void resumeAll() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

private:
    EffectId nextEffect_ = 1;
};

}  // namespace engine
