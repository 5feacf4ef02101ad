// RowBands: a small pool of parked threads, one per band after the first.
#include "engine/render/RowBands.h"

#include <algorithm>

namespace engine {

// Runs a job on the caller's thread and on parked workers, which start at the first run() that
// needs them. Each run() publishes the job and a new generation number under mutex_, does band 0
// itself and waits for pending_ to reach zero. Changing the thread count or destroying the object
// stops and joins the workers.
RowBands::~RowBands() { stopWorkers(); }

void RowBands::setThreads(int threads) {
    threads = std::max(1, threads);
    if (threads == threads_ && (threads == 1 || !workers_.empty())) return;
    stopWorkers();
    threads_ = threads;
}

void RowBands::startWorkers() {
    // stopWorkers() leaves this true, and new workers would return at once.
    stopping_ = false;
    // A new worker waits for the next job, not for one of an earlier pool.
    const unsigned long seen = generation_;
    for (int band = 1; band < threads_; ++band) workers_.emplace_back([this, band, seen] { workerLoop(band, seen); });
}

void RowBands::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

void RowBands::run(const std::function<void(int, int)>& job) {
    if (threads_ == 1) {
        job(0, 1);
        return;
    }
    if (workers_.empty()) startWorkers();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        pending_ = threads_ - 1;
        ++generation_;
    }
    wake_.notify_all();
    job(0, threads_);
    std::unique_lock<std::mutex> lock(mutex_);
    // Workers use the caller's function through a pointer, so run() must not return before the
    // last one finishes.
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void RowBands::workerLoop(int band, unsigned long seen) {
    for (;;) {
        const std::function<void(int, int)>* job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The generation decides, not the notification: a worker that was busy during
            // notify_all() still sees the changed number, and a spurious wake-up goes back to
            // waiting.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        (*job)(band, threads_);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

}  // namespace engine
