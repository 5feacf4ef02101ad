// The SDL2_mixer audio backend: music streamed through the mixer's music channel, effects decoded
// once into chunks (cached by full path) and mixed on a pool of channels that grows when all are
// busy. MP3 and WAV files both play. The SDL headers stay inside this folder.
//
// Only one can be open at a time, since the mixer is process-wide. Destroy it before the host
// shuts SDL down.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/platform/audio/Audio.h"

namespace engine {

class SdlAudio : public Audio {
public:
    // Opens the default audio device (the SDL_AUDIODRIVER environment variable picks the driver).
    // Null, with an "AUDIO:" line, when there is no device or one is already open.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    const char* name() const override { return "sdl"; }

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

    // Effects decoded so far, one per distinct file.
    std::size_t cachedEffectCount() const;

private:
    struct Mixer;
    explicit SdlAudio(std::unique_ptr<Mixer> mixer);
    int startOnFreeChannel(const std::string& file, bool loop);

    std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
