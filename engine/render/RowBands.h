// RowBands: runs one job per band of rows on a few threads at once and returns when all are done.
// The screen renderer splits large redraws this way; every band draws exactly the pixels the
// whole frame would have there, so the picture does not depend on the number of threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RowBands {
public:
    // `threads` including the caller's; 1 runs everything on the caller's thread.
    explicit RowBands(int threads = 1) { setThreads(threads); }
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    // Workers are started when first needed and stopped when the count goes down to 1.
    void setThreads(int threads);
    int threads() const { return threads_; }

    // job(band, bandCount) for every band; band 0 runs on the calling thread.
    void run(const std::function<void(int band, int bandCount)>& job);

private:
    void startWorkers();
    void stopWorkers();
    void workerLoop(int band, unsigned long seen);

    int threads_ = 1;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* job_ = nullptr;
    unsigned long generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
