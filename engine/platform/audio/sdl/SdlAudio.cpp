// SDL2_mixer backend. Channel bookkeeping stays on the engine thread: each channel remembers the id
// of the effect it last started, so a stale id never stops the effect that reused its channel, and
// no mixer callback (which would run on the audio thread) is needed.
#include "engine/platform/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 1024 frames at 44100 Hz make about 23 ms of sound per buffer, which bounds how soon a new effect
// can be heard.
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannelCount = 16;
// The pool doubles from 16, so it reaches this limit after three growths: 32, 64, 128.
constexpr int kMaxChannelCount = 128;

bool g_mixerOpen = false;

int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlAudio::Mixer {
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by full path
    Mix_Music* music = nullptr;
    // Its size follows the mixer's channel count, since the channel number is the index. 0 marks a
    // channel that has started nothing yet.
    std::vector<EffectId> channelIds;  // per channel: the effect it last started
    EffectId lastId = 0;
    // Kept here so that it can be applied again to channels added later.
    int effectsVolume = MIX_MAX_VOLUME;

    // Halts before freeing, so the mixer is not left playing a freed track. Clearing the pointer
    // makes a second call harmless.
    void dropMusic() {
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        music = nullptr;
    }
    // An id stays in its slot after the effect ends, so a match alone is not enough: the channel
    // must also still be playing. If effect 3 ended on channel 0 and effect 9 reused it, the slot
    // holds 9 and looking up 3 gives -1.
    int channelOf(EffectId id) const {
        if (id <= 0) return -1;
        for (std::size_t c = 0; c < channelIds.size(); ++c)
            if (channelIds[c] == id && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
        return -1;
    }
};

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (g_mixerOpen) {
        logWarning("AUDIO: the SDL mixer is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("AUDIO: cannot start SDL audio: %s", SDL_GetError());
        return nullptr;
    }
    // Not fatal: the device can still open and play WAV sounds.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logWarning("AUDIO: no MP3 decoder (%s); only WAV sounds will play", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        logWarning("AUDIO: cannot open the audio device: %s", Mix_GetError());
        // Undoes the earlier steps in reverse, so a failed open leaves the flag unset and a later
        // try can start afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>();
    // Sized by the count the mixer reports, not the one asked for, to keep index and channel in
    // step.
    mixer->channelIds.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
    g_mixerOpen = true;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(mixer)));
}

SdlAudio::SdlAudio(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

SdlAudio::~SdlAudio() {
    // Playback stops before the chunks are freed, because playing channels read from them; the
    // device closes only after both.
    Mix_HaltChannel(-1);
    mixer_->dropMusic();
    for (auto& entry : mixer_->chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
}

// --- music --------------------------------------------------------------------------------

void SdlAudio::playMusic(const std::string& file, bool loop) {
    mixer_->dropMusic();
    const std::string path = resolveSound(file);
    if (path.empty()) return;
    mixer_->music = Mix_LoadMUS(path.c_str());
    if (!mixer_->music) {
        logWarning("AUDIO: cannot decode music '%s': %s", file.c_str(), Mix_GetError());
        return;
    }
    // The mixer counts plays, not repeats: 1 is once, -1 forever.
    if (Mix_PlayMusic(mixer_->music, loop ? -1 : 1) != 0) {
        logWarning("AUDIO: cannot play music '%s': %s", file.c_str(), Mix_GetError());
        mixer_->dropMusic();
    }
}

void SdlAudio::stopMusic() { mixer_->dropMusic(); }

// A track played once leaves its pointer set when it ends, so the mixer is asked too. It still
// reports a paused track as playing.
bool SdlAudio::isMusicPlaying() const { return mixer_->music && Mix_PlayingMusic(); }

// --- effects ------------------------------------------------------------------------------

Audio::EffectId SdlAudio::playEffect(const std::string& file, bool loop) {
    const int channel = startOnFreeChannel(file, loop);
    if (channel < 0) return 0;
    // Recorded only once the effect has started, so a failed start uses up no id. Overwriting the
    // slot is what makes the channel's former id stale.
    mixer_->channelIds[static_cast<std::size_t>(channel)] = ++mixer_->lastId;
    return mixer_->lastId;
}

int SdlAudio::startOnFreeChannel(const std::string& file, bool loop) {
    const std::string path = resolveSound(file);
    if (path.empty()) return -1;
    // A reference into the map: a new path inserts a null entry that the load below fills, or that
    // is erased again when decoding fails.
    Mix_Chunk*& chunk = mixer_->chunks[path];
    if (!chunk) chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("AUDIO: cannot decode sound '%s': %s", file.c_str(), Mix_GetError());
        mixer_->chunks.erase(path);  // the file may be replaced by a content update
        return -1;
    }
    // Here the mixer counts repeats, unlike for music: 0 plays once, -1 loops forever.
    const int loops = loop ? -1 : 0;
    // Channel -1 asks for the first free one; a negative result leads to growing the pool and one
    // more try.
    int channel = Mix_PlayChannel(-1, chunk, loops);
    const int count = static_cast<int>(mixer_->channelIds.size());
    if (channel < 0 && count < kMaxChannelCount) {
        const int grown = Mix_AllocateChannels(count * 2);
        mixer_->channelIds.resize(static_cast<std::size_t>(grown), 0);
        // New channels start at full volume, so the current one is set on all of them before the
        // effect plays.
        Mix_Volume(-1, mixer_->effectsVolume);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel < 0) logWarning("AUDIO: no free channel for '%s'", file.c_str());
    return channel;
}

void SdlAudio::stopEffect(EffectId id) {
    const int channel = mixer_->channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::stopAllEffects() { Mix_HaltChannel(-1); }

bool SdlAudio::isEffectPlaying(EffectId id) const { return mixer_->channelOf(id) >= 0; }

std::size_t SdlAudio::cachedEffectCount() const { return mixer_->chunks.size(); }

// --- all ----------------------------------------------------------------------------------

void SdlAudio::pauseAll() {
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void SdlAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(clampVolume(volume))); }

void SdlAudio::setEffectsVolume(float volume) {
    mixer_->effectsVolume = mixerVolume(clampVolume(volume));
    Mix_Volume(-1, mixer_->effectsVolume);
}

}  // namespace engine
