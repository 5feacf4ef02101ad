// Input from the page: pointer events (mouse, pen, each finger) already in design points, and
// keys already mapped, queued by the page's handlers and dispatched to the engine just before the
// next frame, as the desktop window does with its events.
#pragma once

namespace qzweb {

// Dispatches what arrived since the last frame.
void dispatchQueuedInput();

}  // namespace qzweb
