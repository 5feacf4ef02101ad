// The page's input entry points (called from qzdraw-page.js) and their queue.
#include "WebInput.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace qzweb {
namespace {

struct QueuedInput {
    bool isKey = false;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::TouchPoint point{};
    engine::KeyCode key = engine::KeyCode::Back;
    bool pressed = false;
};

std::vector<QueuedInput>& queue() {
    static std::vector<QueuedInput> queued;
    return queued;
}

}  // namespace

void dispatchQueuedInput() {
    engine::EventDispatcher& dispatcher = engine::Director::instance().eventDispatcher();
    // Swapped out first: a handler may not add to the queue it is read from.
    std::vector<QueuedInput> input;
    input.swap(queue());
    // Fingers that move before the same frame are reported together, as a phone reports them: a
    // pinch needs both in one batch. A finger's later move replaces its earlier one.
    std::vector<engine::TouchPoint> batch;
    engine::TouchPhase batchPhase = engine::TouchPhase::Began;
    const auto flush = [&] {
        if (!batch.empty()) dispatcher.dispatchTouches(batchPhase, batch);
        batch.clear();
    };
    for (const QueuedInput& item : input) {
        if (item.isKey) {
            flush();
            dispatcher.dispatchKey(item.key, item.pressed);
            continue;
        }
        if (!batch.empty() && item.phase != batchPhase) flush();
        batchPhase = item.phase;
        auto same = std::find_if(batch.begin(), batch.end(),
                                 [&](const engine::TouchPoint& p) { return p.id == item.point.id; });
        if (same == batch.end()) {
            batch.push_back(item.point);
        } else if (item.phase == engine::TouchPhase::Moved) {
            same->location = item.point.location;
        } else {
            flush();
            batch.push_back(item.point);
        }
    }
    flush();
}

}  // namespace qzweb

extern "C" {

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in design points (origin bottom-left).
EMSCRIPTEN_KEEPALIVE void qz_touch(int phase, int id, float x, float y) {
    static const engine::TouchPhase kPhases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                 engine::TouchPhase::Ended, engine::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) return;
    qzweb::QueuedInput item;
    item.phase = kPhases[phase];
    item.point = {id, {x, y}};
    qzweb::queue().push_back(item);
}

// key: an engine::KeyCode value.
EMSCRIPTEN_KEEPALIVE void qz_key(int key, int pressed) {
    if (key < static_cast<int>(engine::KeyCode::Back) || key > static_cast<int>(engine::KeyCode::Down)) return;
    qzweb::QueuedInput item;
    item.isKey = true;
    item.key = static_cast<engine::KeyCode>(key);
    item.pressed = pressed != 0;
    qzweb::queue().push_back(item);
}

}  // extern "C"
