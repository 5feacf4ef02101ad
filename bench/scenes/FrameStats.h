// FrameStats: what a run of frame times comes to (median, 99th percentile, largest), in
// milliseconds, and a wall-clock stopwatch to take them with.
#pragma once

#include <chrono>
#include <vector>

namespace scenebench {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct FrameStats {
    int frames = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Nearest-rank percentiles of the samples (which need not be sorted).
FrameStats summarise(std::vector<double> samplesMs);

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double elapsedMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// The engine thread's own CPU time so far (CLOCK_THREAD_CPUTIME_ID): what a frame holds of work,
// without the time other processes or the worker took the core from it.
double threadCpuMs();

// Frames paced at 60 a second, as the host paces them: what a frame leaves of its 16.7 ms is
// idle time, in which the background worker runs (on the same core when pinned).
class FramePacer {
public:
    // Sleeps until the next frame is due; returns how late it was woken (ms).
    double waitForNextFrame();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point due_ = Clock::now();
};

}  // namespace scenebench
