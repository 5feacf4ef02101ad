// The audio module: background music (one track at a time) and sound effects, behind one small
// interface with interchangeable backends (audio/sdl plays through SDL2_mixer, audio/silent opens
// no device and records every call). The host picks the process-wide backend at start-up; until it
// does, the silent one is current, so headless runs and tests make no sound.
//
// Sound names are resolved with FileUtils::fullPathForFilename. A sound that is missing or cannot
// be decoded gives one "AUDIO: ..." log line and plays nothing; no operation throws.
// Engine thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Audio {
public:
    // Identifies one playing effect; 0 means that nothing was started.
    using EffectId = int;

    virtual ~Audio() = default;

    // The process-wide backend. Never null: setCurrent(nullptr) installs a fresh silent backend.
    // Defined beside the silent backend, which is the default: link qzaudio_silent to use them.
    static Audio& current();
    static void setCurrent(std::unique_ptr<Audio> backend);

    // Short name for the log ("sdl", "silent").
    virtual const char* name() const = 0;

    // Replaces the current track, looping it forever or playing it once. A track that cannot be
    // loaded still stops the previous one: the caller asked for different music, not for the old.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    // True from playMusic until the track ends or is stopped; pausing does not end it.
    virtual bool isMusicPlaying() const = 0;

    // Starts an effect over the music and any other effects; ids are positive and never reused.
    virtual EffectId playEffect(const std::string& file, bool loop) = 0;
    // Stopping an effect that has ended, or an unknown id, does nothing.
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(EffectId id) const = 0;

    // Music and effects together, for the host going to the background and back.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;

    // 0 (silent) to 1 (full); values outside are clamped. Effect volume applies to every effect,
    // playing or to come.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;

private:
    // The running engine's backend (engine/context).
    static std::unique_ptr<Audio>& currentSlot();

protected:
    // Shared by the backends so that they resolve, log and clamp alike.
    // The full path of a sound, or empty (with an "AUDIO:" line) when there is no such file.
    static std::string resolveSound(const std::string& file);
    // Into 0 ... 1; NaN counts as 0.
    static float clampVolume(float volume);
};

}  // namespace engine
