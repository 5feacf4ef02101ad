/*
 * Reduces frame times to percentiles, reads the calling thread's CPU clock and paces frames
 * against a steady clock.
 */
#include "FrameStats.h"

#include <thread>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace scenebench {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

FrameStats summarise(std::vector<double> samplesMs) {
    FrameStats stats;
    stats.frames = static_cast<int>(samplesMs.size());
    // Without samples a rank would have no element to name, so the zero defaults stand.
    if (samplesMs.empty()) return stats;
    std::sort(samplesMs.begin(), samplesMs.end());
    // Of 10 samples, 0.5 picks index 4 and 0.99 picks index 9.
    auto rank = [&](double fraction) {
        const auto index = static_cast<std::size_t>(std::ceil(fraction * samplesMs.size())) - 1;
        return samplesMs[std::min(index, samplesMs.size() - 1)];
    };
    stats.medianMs = rank(0.5);
    stats.p99Ms = rank(0.99);
    stats.maxMs = samplesMs.back();
    return stats;
}

double FramePacer::waitForNextFrame() {
    // Counted from the last due time, not from now, so lateness does not shift later frames.
    due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameBudgetMs / 1000));
    std::this_thread::sleep_until(due_);
    return std::chrono::duration<double, std::milli>(Clock::now() - due_).count();
}

}  // namespace scenebench
