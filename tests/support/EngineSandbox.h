// A whole engine for one test: made fresh when the sandbox is made (current from then on), shut
// down in order and replaced by the one before when it goes. Declare it before any member that
// reaches the engine, so it is made first and destroyed last.
#pragma once

#include "engine/context/Engine.h"

namespace qztest {

class EngineSandbox {
public:
    engine::Engine& engine() { return engine_; }

private:
    engine::Engine engine_;
};

}  // namespace qztest
