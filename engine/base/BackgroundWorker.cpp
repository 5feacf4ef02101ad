#include "engine/base/BackgroundWorker.h"

#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/EngineThreadQueue.h"

namespace engine {

namespace {

// Below the engine thread: on a single core the worker then takes the time frames leave over
// instead of half of a busy frame (Linux gives each thread a nice value of its own).
void lowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr int kWorkerNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
}

}  // namespace

struct BackgroundWorker::State {
    struct Job {
        std::function<bool()> work;
        std::function<void(bool)> then;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    unsigned long long given = 0;
    unsigned long long done = 0;
    bool stopping = false;
    std::thread thread;

    void run(EngineThreadQueue& answers) {
        lowerThisThreadsPriority();
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            const bool result = job.work();
            // The job goes back whole: what its functions hold (engine objects among them) is
            // released on the engine thread, after `then` has run.
            answers.post([spent = std::move(job), result] {
                if (spent.then) spent.then(result);
            });
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
            idle.notify_all();
        }
    }
};

BackgroundWorker::BackgroundWorker(EngineThreadQueue& answers) : answers_(answers) {}

BackgroundWorker::~BackgroundWorker() {
    if (!state_ || owner_ != getpid()) {
        // A forked child's copy of its parent's worker has no thread to stop.
        static_cast<void>(state_.release());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;  // the jobs already given still run first
        state_->wake.notify_all();
    }
    if (state_->thread.joinable()) state_->thread.join();
}

BackgroundWorker::State& BackgroundWorker::state() {
    // A forked child has no copy of its parent's worker thread (and the parent's lock may be held
    // for ever), so it starts afresh; the parent's state is left alone, as the parent's.
    if (!state_ || owner_ != getpid()) {
        static_cast<void>(state_.release());
        state_ = std::make_unique<State>();
        owner_ = getpid();
        State* started = state_.get();
        started->thread = std::thread([started, this] { started->run(answers_); });
    }
    return *state_;
}

void BackgroundWorker::add(std::function<bool()> work, std::function<void(bool)> then) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.jobs.push_back({std::move(work), std::move(then)});
    ++s.given;
    s.wake.notify_all();
}

void BackgroundWorker::waitUntilIdle() {
    if (!state_ || owner_ != getpid()) return;  // nothing given in this process
    std::unique_lock<std::mutex> lock(state_->mutex);
    const unsigned long long target = state_->given;
    state_->idle.wait(lock, [&] { return state_->done >= target; });
}

}  // namespace engine
