// Work handed to the engine thread: any thread posts a function, the frame loop drains the queue at
// the start of a frame and runs each function there, in the order posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class EngineThreadQueue {
public:
    // The running engine's queue, which its frame loop drains.
    static EngineThreadQueue& instance();

    // Thread-safe.
    void post(std::function<void()> fn);
    // Engine thread: runs what was posted so far. What those functions post waits for the next drain.
    void drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
