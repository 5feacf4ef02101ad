/*
 * Tries the SDL backend first and takes a null from its open() as the signal to fall back to
 * silence.
 */
#include "engine/platform/audio/sdl/BestAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/audio/sdl/SdlAudio.h"
#include "engine/platform/audio/silent/SilentAudio.h"

namespace engine {

std::unique_ptr<Audio> createBestAudioBackend() {
    if (std::unique_ptr<Audio> sdl = SdlAudio::open()) return sdl;
    log("AUDIO: no audio device, the game runs silent");
    return std::make_unique<SilentAudio>();
}

}  // namespace engine
