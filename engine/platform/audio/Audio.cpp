// The process-wide audio backend, the choice of the best one available, and the helpers the
// backends share.
#include "engine/platform/audio/Audio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/silent/SilentAudio.h"

namespace engine {

namespace {

std::unique_ptr<Audio>& currentSlot() {
    static std::unique_ptr<Audio> backend;
    return backend;
}

}  // namespace

Audio& Audio::current() {
    std::unique_ptr<Audio>& slot = currentSlot();
    if (!slot) slot = std::make_unique<SilentAudio>();
    return *slot;
}

void Audio::setCurrent(std::unique_ptr<Audio> backend) {
    currentSlot() = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

std::string Audio::resolveSound(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) logWarning("AUDIO: no sound file '%s'", file.c_str());
    return path;
}

float Audio::clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace engine
