// The engine thread: the one thread that may touch engine objects (reference counts, the scene
// graph, events, caches). The engine records it when it starts; other threads post their work
// through the EngineThreadQueue. QZ_ASSERT_ENGINE_THREAD (Assert.h) checks the rule.
#pragma once

namespace engine {

// Makes the calling thread the engine thread.
void recordEngineThread();
// True on the engine thread, and anywhere while none is recorded.
bool isEngineThread();

}  // namespace engine
