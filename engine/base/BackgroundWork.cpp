/*
 * Passes jobs to the background worker and, separately from it, counts work that runs on other
 * threads. beginOutsideWork() and endOutsideWork() change that count under one mutex, and
 * waitForOutsideWork() sleeps until it is back at zero.
 */
#include "engine/base/BackgroundWork.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/base/BackgroundWorker.h"

namespace engine {

void runInBackground(std::function<bool()> work, std::function<void(bool)> then) {
    BackgroundWorker::instance().add(std::move(work), std::move(then));
}

void waitForBackgroundWork() { BackgroundWorker::instance().waitUntilIdle(); }

namespace {

struct OutsideWork {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;

    static OutsideWork& instance() {
        static OutsideWork* work = new OutsideWork();  // threads may end during process exit
        return *work;
    }
};

}  // namespace

void beginOutsideWork() {
    OutsideWork& work = OutsideWork::instance();
    std::lock_guard<std::mutex> lock(work.mutex);
    ++work.running;
}

void endOutsideWork() {
    OutsideWork& work = OutsideWork::instance();
    std::lock_guard<std::mutex> lock(work.mutex);
    // Wakes waiters only at zero: with two pieces running, the first end takes the count from 2 to
    // 1 and they sleep on.
    if (--work.running == 0) work.idle.notify_all();
}

void waitForOutsideWork() {
    OutsideWork& work = OutsideWork::instance();
    std::unique_lock<std::mutex> lock(work.mutex);
    work.idle.wait(lock, [&] { return work.running <= 0; });
}

}  // namespace engine
