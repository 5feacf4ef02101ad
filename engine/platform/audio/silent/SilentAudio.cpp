// The silent backend: bookkeeping and a record of every call, no device.
#include "engine/platform/audio/silent/SilentAudio.h"

namespace engine {

// Appends an entry with every field but the operation at its default and hands it back, so each
// operation logs itself first and then fills in just the fields it uses. The reference points into
// calls_ and is good only until the next record() or clearCalls().
AudioCall& SilentAudio::record(AudioCall::Op op) {
    calls_.push_back(AudioCall{op, {}, false, false, 0, 0.0f});
    return calls_.back();
}

void SilentAudio::playMusic(const std::string& file, bool loop) {
    AudioCall& call = record(AudioCall::Op::PlayMusic);
    call.file = file;
    call.loop = loop;
    call.found = !resolveSound(file).empty();
    // A missing or one-shot track leaves music_ empty, which also ends any looped track before it.
    music_ = call.found && loop ? file : std::string();
}

void SilentAudio::stopMusic() {
    record(AudioCall::Op::StopMusic);
    music_.clear();
}

Audio::EffectId SilentAudio::playEffect(const std::string& file, bool loop) {
    AudioCall& call = record(AudioCall::Op::PlayEffect);
    call.file = file;
    call.loop = loop;
    call.found = !resolveSound(file).empty();
    // A missing file uses up no id: the entry keeps id 0, and the first effect found gets 1.
    if (!call.found) return 0;
    call.id = ++lastId_;
    if (loop) loopingEffects_.insert(call.id);
    return call.id;
}

void SilentAudio::stopEffect(EffectId id) {
    record(AudioCall::Op::StopEffect).id = id;
    // Erasing an unknown or one-shot id does nothing, though the call is still recorded.
    loopingEffects_.erase(id);
}

void SilentAudio::stopAllEffects() {
    record(AudioCall::Op::StopAllEffects);
    loopingEffects_.clear();
}

void SilentAudio::pauseAll() { record(AudioCall::Op::PauseAll); }

void SilentAudio::resumeAll() { record(AudioCall::Op::ResumeAll); }

void SilentAudio::setMusicVolume(float volume) {
    record(AudioCall::Op::SetMusicVolume).volume = clampVolume(volume);
}

void SilentAudio::setEffectsVolume(float volume) {
    record(AudioCall::Op::SetEffectsVolume).volume = clampVolume(volume);
}

}  // namespace engine
