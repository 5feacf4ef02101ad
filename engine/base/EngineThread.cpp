/*
 * Keeps one thread's id in an atomic, so any thread can compare itself with it.
 */
#include "engine/base/EngineThread.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {

std::atomic<std::thread::id>& engineThread() {
    static std::atomic<std::thread::id> id{};
    return id;
}

}  // namespace

void recordEngineThread() { engineThread() = std::this_thread::get_id(); }

bool isEngineThread() {
    const std::thread::id recorded = engineThread();
    // A default-constructed id means no thread has been recorded yet.
    return recorded == std::thread::id() || recorded == std::this_thread::get_id();
}

}  // namespace engine
