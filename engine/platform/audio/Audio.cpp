// The helpers the backends share. The process-wide backend is kept by the silent backend's library
// (audio/silent/CurrentAudio.cpp), the choice of the best one by the SDL backend's (audio/sdl/BestAudio.cpp).
#include "engine/platform/audio/Audio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

std::string Audio::resolveSound(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) logWarning("AUDIO: no sound file '%s'", file.c_str());
    return path;
}

float Audio::clampVolume(float volume) {
    // Written as a negation so that NaN, which fails every comparison, lands on 0 too: -0.5 gives
    // 0, 1.7 gives 1.
    if (!(volume > 0.0f)) return 0.0f;
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace engine
