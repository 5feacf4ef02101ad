/*
 * Installs a recording audio backend and reads back what it and the log captured, so a test
 * installs first, runs the game code, then asks.
 */
#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/audio/Audio.h"
#include "engine/platform/audio/silent/SilentAudio.h"

namespace qztest {

engine::SilentAudio& installSilentAudio() {
    auto audio = std::make_unique<engine::SilentAudio>();
    // Taken before the move empties the pointer; the object itself stays where it is.
    engine::SilentAudio& installed = *audio;
    engine::Audio::setCurrent(std::move(audio));
    return installed;
}

std::vector<std::string> takeEffects(engine::SilentAudio& audio) {
    std::vector<std::string> names;
    for (const engine::AudioCall& call : audio.calls()) {
        if (call.op == engine::AudioCall::Op::PlayEffect) {
            EXPECT_FALSE(call.loop) << call.file;
            names.push_back(call.file);
        }
    }
    // Drops calls of other kinds too, not just the effects returned.
    audio.clearCalls();
    return names;
}

bool wasLogged(const std::string& line) {
    for (const std::string& captured : engine::capturedLogLines()) {
        if (captured == line) return true;
    }
    return false;
}

}  // namespace qztest
