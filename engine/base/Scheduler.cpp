// Scheduler: per-frame updates ordered by priority, and keyed timers.
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Time is accumulated in double and compared with this slack, so that 60 frames of 1/60 s make
// exactly one second and a timer never fires a frame late through rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    UpdateFn fn;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    const void* target;
    std::string key;
    double interval;
    unsigned remainingRepeats;  // fires left after the next one; kRepeatForever never counts down
    double nextFire;            // seconds of this timer's own clock
    double clock = 0.0;
    double lastFire = 0.0;
    TimerFn fn;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- updates ------------------------------------------------------------------------------

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, UpdateFn fn) {
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, std::move(fn)});
    if (paused) pauseTarget(target);
    if (updating_) {
        // Inserting now would shift the entries being walked; merge after the frame.
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    const int priority = entry->priority;
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : updates_) {
        if (entry->target == target) entry->removed = true;
    }
    for (auto& entry : pendingUpdates_) {
        if (entry->target == target) entry->removed = true;
    }
    if (!updating_) {
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& e) { return e->removed; }),
                       updates_.end());
    }
}

bool Scheduler::hasUpdate(const void* target) const {
    auto live = [target](auto& e) { return e->target == target && !e->removed; };
    return std::any_of(updates_.begin(), updates_.end(), live) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live);
}

// --- timers -------------------------------------------------------------------------------

void Scheduler::schedule(const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused, TimerFn fn) {
    unschedule(target, key);
    double first = delay > 0.0f ? delay : std::max(0.0f, interval);
    auto entry = std::make_unique<TimerEntry>(
        TimerEntry{target, key, std::max(0.0f, interval), repeat, first, 0.0, 0.0, std::move(fn)});
    timers_.push_back(std::move(entry));
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& entry : timers_) {
        if (entry->target == target && entry->key == key) entry->removed = true;
    }
    if (!updating_) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->removed; }),
                      timers_.end());
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](auto& e) {
        return e->target == target && e->key == key && !e->removed;
    });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    for (auto& entry : timers_) {
        if (entry->target == target) entry->removed = true;
    }
    if (!updating_) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->removed; }),
                      timers_.end());
    }
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

// --- pausing ------------------------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

// --- the frame ----------------------------------------------------------------------------

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    updating_ = true;

    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.removed || isTargetPaused(entry.target)) continue;
        // Keep the callable alive even if the callback replaces its own entry.
        UpdateFn fn = entry.fn;
        fn(dt);
    }

    // Timers added during this frame sit past this count and first run next frame.
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        TimerEntry* entry = timers_[i].get();
        if (entry->removed || isTargetPaused(entry->target)) continue;
        entry->clock += dt;
        // A timer shorter than a frame fires as often as it is due, so its count stays right.
        while (!entry->removed && entry->clock + kTimeEpsilon >= entry->nextFire) {
            const bool last = entry->remainingRepeats == 0;
            if (!last && entry->remainingRepeats != kRepeatForever) --entry->remainingRepeats;
            if (last) entry->removed = true;
            float elapsed = static_cast<float>(entry->clock - entry->lastFire);
            entry->lastFire = entry->clock;
            entry->nextFire += entry->interval > 0.0 ? entry->interval : 0.0;
            TimerFn fn = entry->fn;
            fn(elapsed);
            if (entry->interval <= 0.0) break;  // every-frame timers fire once per frame
        }
    }

    updating_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& e) { return e->removed; }),
                   updates_.end());
    for (auto& entry : pendingUpdates_) {
        if (!entry->removed) insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->removed; }),
                  timers_.end());
}

}  // namespace engine
