// What tests read back from the engine: the sound effects the silent backend recorded and the
// lines the log captured; and the recording backend itself, installed.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SilentAudio;
}

namespace qztest {

// Makes a fresh silent backend the current audio (the current engine owns it) and returns it.
engine::SilentAudio& installSilentAudio();

// The effects played since the last call, by file name (and forgets them); an effect that
// loops is reported as a test failure, since the game only plays one-shot effects.
std::vector<std::string> takeEffects(engine::SilentAudio& audio);

// True when the log captured exactly this line (engine::setLogCapture must be on).
bool wasLogged(const std::string& line);

}  // namespace qztest
