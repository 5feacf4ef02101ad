#include "engine/base/BackgroundWork.h"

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

#include "engine/scene/Director.h"

namespace engine {

namespace {

[[maybe_unused]] constexpr int kWorkerNice = 10;

struct Job {
    std::function<bool()> work;
    std::function<void(bool)> then;
};

// The worker is started on first use and never stopped: it sleeps while there is nothing to do.
// The queue lives for the whole process (never destroyed), so a job given during static
// destruction still finds it. A forked child has no copy of its parent's worker thread, so it
// starts a worker of its own (the parent's queue is left alone: its state is the parent's).
class Worker {
public:
    static Worker& instance() {
        static Worker* worker = nullptr;
        static pid_t owner = 0;
        static std::mutex creating;
        std::lock_guard<std::mutex> lock(creating);
        if (!worker || owner != getpid()) {
            worker = new Worker();
            owner = getpid();
        }
        return *worker;
    }

    void add(Job job) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++given_;
        wake_.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        const unsigned long long target = given_;
        idle_.wait(lock, [&] { return done_ >= target; });
    }

private:
    Worker() { std::thread([this] { run(); }).detach(); }

    void run() {
        // Below the engine thread: on a single core the worker then takes the time frames leave
        // over instead of half of a busy frame (Linux gives each thread a nice value of its own).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            const bool result = job.work();
            if (job.then)
                Director::instance().runOnEngineThread(
                    [then = std::move(job.then), result] { then(result); });
            std::lock_guard<std::mutex> lock(mutex_);
            ++done_;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    unsigned long long given_ = 0;
    unsigned long long done_ = 0;
};

}  // namespace

void runInBackground(std::function<bool()> work, std::function<void(bool)> then) {
    Worker::instance().add({std::move(work), std::move(then)});
}

void waitForBackgroundWork() { Worker::instance().waitUntilIdle(); }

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
    if (--work.running == 0) work.idle.notify_all();
}

void waitForOutsideWork() {
    OutsideWork& work = OutsideWork::instance();
    std::unique_lock<std::mutex> lock(work.mutex);
    work.idle.wait(lock, [&] { return work.running <= 0; });
}

}  // namespace engine
