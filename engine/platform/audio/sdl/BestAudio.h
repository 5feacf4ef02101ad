// The backend a host with speakers installs.
#pragma once

#include <memory>

#include "engine/platform/audio/Audio.h"

namespace engine {

// The SDL2_mixer backend when an audio device can be opened, else (with a log line) the silent one.
std::unique_ptr<Audio> createBestAudioBackend();

}  // namespace engine
