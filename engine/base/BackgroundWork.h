// Background work: what must not hold up a frame (encoding an image, writing a file and waiting for
// the disk to confirm it). Jobs run one after another, in the order they were given, on a single
// worker thread, so two saves of the same file land in the order they were asked for. Each job's
// result comes back on the engine thread, at the start of a later frame.
#pragma once

#include <functional>

namespace engine {

// Runs `work` on the worker thread, then `then(result)` on the engine thread (when set).
void runInBackground(std::function<bool()> work, std::function<void(bool)> then);

// Blocks until every job given so far has run (their `then` calls are queued for the engine
// thread, not run). The director calls it when it resets, so nothing is lost at shut-down.
void waitForBackgroundWork();

// Work on threads of its own (a content download) says when it starts and when its result has
// been handed to the engine thread. A headless run waits for it after every frame, as it waits for
// saves, so a scripted run sees it land at the same frame whatever the speed of its frames.
void beginOutsideWork();
void endOutsideWork();
void waitForOutsideWork();

}  // namespace engine
