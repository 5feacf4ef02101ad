// The background worker behind runInBackground (BackgroundWork.h): one thread, started by the first
// job, running jobs in the order given and handing each spent job back through the engine-thread
// queue. Destroying it waits for the jobs given so far and stops the thread.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>

namespace engine {

class EngineThreadQueue;

class BackgroundWorker {
public:
    // The engine's worker (a thin forward to the running engine).
    static BackgroundWorker& instance();

    explicit BackgroundWorker(EngineThreadQueue& answers);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void add(std::function<bool()> work, std::function<void(bool)> then);
    // Blocks until every job given so far has run.
    void waitUntilIdle();

private:
    struct State;
    State& state();

    EngineThreadQueue& answers_;
    std::unique_ptr<State> state_;
    pid_t owner_ = 0;
};

}  // namespace engine
