// The running engine's audio backend: silent until the host installs another, and silent again when it
// takes its own away.
#include <memory>

#include "engine/platform/audio/Audio.h"
#include "engine/platform/audio/silent/SilentAudio.h"

namespace engine {

Audio& Audio::current() {
    std::unique_ptr<Audio>& slot = currentSlot();
    if (!slot) slot = std::make_unique<SilentAudio>();
    return *slot;
}

void Audio::setCurrent(std::unique_ptr<Audio> backend) {
    currentSlot() = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

}  // namespace engine
