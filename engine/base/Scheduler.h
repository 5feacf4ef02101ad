// The scheduler: everything time-driven (per-frame updates, keyed timers, the action manager) runs
// from Scheduler::update, which the director calls once per frame with the fixed frame time.
//
// Targets are plain pointers used as keys; a target that is paused keeps its entries but is skipped.
// Entries may be added or removed from inside a callback: removal takes effect at once (the entry
// is never called again), additions are first called on the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using UpdateFn = std::function<void(float)>;
    using TimerFn = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = ~0u;
    // Priority of engine systems that must run before every game update (the action manager).
    static constexpr int kSystemPriority = -(1 << 30);

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Lower priorities run first; equal priorities run in the order they were scheduled.
    void scheduleUpdate(const void* target, int priority, bool paused, UpdateFn fn);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // Calls `fn` first after `delay` (or after `interval` when delay is 0), then every `interval`
    // for `repeat` more times (kRepeatForever: until unscheduled). An interval of 0 fires every
    // frame. `fn` receives the seconds since its previous call. Rescheduling a key replaces it.
    void schedule(const void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused, TimerFn fn);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies every dt handed to updates and timers (1 = real time, 0 = frozen).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct UpdateEntry;
    struct TimerEntry;
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::vector<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine
