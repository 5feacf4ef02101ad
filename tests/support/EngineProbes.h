// What tests read back from the engine: the sound effects the silent backend recorded and the
// lines the log captured.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SilentAudio;
}

namespace qztest {

// The effects played since the last call, by file name (and forgets them); an effect that
// loops is reported as a test failure, since the game only plays one-shot effects.
std::vector<std::string> takeEffects(engine::SilentAudio& audio);

// True when the log captured exactly this line (engine::setLogCapture must be on).
bool wasLogged(const std::string& line);

}  // namespace qztest
