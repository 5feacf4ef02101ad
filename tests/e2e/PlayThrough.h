// Scripted play-throughs: the real qzdraw executable, headless, playing an input script of this
// folder (docs/input-script.md) against a fresh writable directory. The tests then check what the
// run left behind: saved files, settings, the events sent to the host, the screenshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace qztest {

using HostEvent = std::array<std::string, 3>;

struct PlayResult {
    RunResult run;
    std::vector<HostEvent> events;  // in the order they were sent
    std::string log;                // the engine's log of the run

    // How many times the event was sent.
    int count(const HostEvent& event) const;
};

class PlayThroughTest : public ::testing::Test {
protected:
    // Plays tests/e2e/<script> headless with --data dataDir(); the script's screenshots land
    // under workDir(). `extra` options go after the defaults (e.g. {"--ads", "deny"}).
    PlayResult play(const std::string& script, const std::vector<std::string>& extra = {},
                    int limitSeconds = 120);

    // The run's writable directory (saves, settings.json); ends in "/".
    std::string dataDir() const { return tmp.file("data/"); }
    // The run's working directory, where relative screenshot names land; ends in "/".
    std::string workDir() const { return tmp.path(); }
    // The screenshot (or any PNG) at `path`, decoded; fails the test when it is missing.
    engine::DecodedPng loadPng(const std::string& path) const;
    // The value stored under `key` in the run's settings.json, as its JSON text ("" when absent).
    std::string setting(const std::string& key) const;

    TempDir tmp;
};

}  // namespace qztest
