/*
 * Collects functions under a lock and runs them outside it.
 */
#include "engine/base/EngineThreadQueue.h"

#include <utility>

namespace engine {


void EngineThreadQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

void EngineThreadQueue::drain() {
    std::vector<std::function<void()>> pending;
    {
        // Swapping the list out lets a running function call post() without deadlocking.
        std::lock_guard<std::mutex> lock(mutex_);
        pending.swap(queue_);
    }
    for (auto& fn : pending) fn();
}

}  // namespace engine
