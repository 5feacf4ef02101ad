// What the tests do to a window on an X display: ask it to close, the way a window manager's close
// button does (a WM_DELETE_WINDOW message), resize it, and read back what it shows. Kept apart so that the
// X11 headers' macros stay out of the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// Waits up to `timeoutMs` for a top-level window titled `title` on `display`, then sends it the
// close request. False when no such window showed up.
bool closeXWindow(const std::string& display, const std::string& title, int timeoutMs);

// Waits up to `timeoutMs` for the window titled `title`, then gives it that size (as a user dragging
// its border would), moved to the top-left corner. False when no such window showed up.
bool resizeXWindow(const std::string& display, const std::string& title, int width, int height,
                   int timeoutMs);

// Clicks the left mouse button at (x, y) of the window titled `title` (window pixels, origin
// top-left): a press and, a moment later, the release. False when there is no such window.
bool clickXWindow(const std::string& display, const std::string& title, int x, int y);

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first
    std::vector<int> at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// The pixels the window titled `title` shows now; false when there is no such window.
bool captureXWindow(const std::string& display, const std::string& title, WindowPicture& out);

}  // namespace qztest
