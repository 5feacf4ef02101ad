// The close request and the read-back, with plain Xlib (no window manager runs under the test's Xvfb, so
// top-level windows are the root's children).
#include "XWindowTools.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace qztest {

namespace {

// Looks once through the root's direct children and returns the first whose title is exactly
// `title`, or 0 when none matches or the query fails.
Window findWindow(Display* display, const std::string& title) {
    Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        // A window without a title is passed over. The name is allocated by Xlib, so each one
        // fetched is freed before the next.
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    // The list belongs to the caller, and it is null when the root has no children.
    if (children) XFree(children);
    return found;
}

Window waitForWindow(Display* display, const std::string& title, int timeoutMs) {
    Window window = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search comes before the time check, so even a timeout of 0 looks once. After that it
    // polls every 50 ms until the window appears or the deadline passes.
    while (!(window = findWindow(display, title)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return window;
}

}  // namespace

// True means the window was found and the request sent. The program that owns the window handles
// the new size in its own time, so its picture may still be the old one on return.
bool resizeXWindow(const std::string& displayName, const std::string& title, int width, int height,
                   int timeoutMs) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    Window window = waitForWindow(display, title, timeoutMs);
    if (window) {
        // At the top-left corner, so the whole window stays on the screen and can be read back.
        XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// Unlike the close and resize requests, this looks for the window only once, so it must already be
// up.
bool clickXWindow(const std::string& displayName, const std::string& title, int x, int y) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    Window window = findWindow(display, title);
    if (window) {
        // SDL takes a button's position from the pointer, so the real pointer goes there first.
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XFlush(display);
        // Gives the program time to take in the pointer's move before the press arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int type : {ButtonPress, ButtonRelease}) {
        if (!window) break;
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        // With an event mask, the event goes to the clients that selected that kind of event on
        // the window, so the mask has to match the type being sent.
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XFlush(display);
        // Apart, so the game sees the press and the release in frames of their own, as a real click.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return window != 0;
}

bool closeXWindow(const std::string& displayName, const std::string& title, int timeoutMs) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    Window window = waitForWindow(display, title, timeoutMs);
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        // Format 32 means the data is read as the longs in `data.l`: the protocol's atom first,
        // then the time.
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // An empty event mask sends the message to the client that created the window, whatever
        // events it selected.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// Looks once, without waiting. `out` is written only when an image was read, so on false it keeps
// what it held.
bool captureXWindow(const std::string& displayName, const std::string& title, WindowPicture& out) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    Window window = findWindow(display, title);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (window && XGetWindowAttributes(display, window, &attributes))
        image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    // Noted now because the image is destroyed before the function returns.
    const bool captured = image != nullptr;
    if (image) {
        out.width = image->width;
        out.height = image->height;
        // A picture may be reused; without this the new pixels would follow the old ones and at()
        // would read stale data.
        out.rgb.clear();
        // Each channel's mask tells where it sits in the pixel; scale it down to 8 bits.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            // Shifts the mask down to bit 0, counting the steps. A mask of 0xf800 gives shift 11
            // and mask 31, so a channel value of 16 becomes 16 * 255 / 31 = 131, and 31 becomes
            // 255.
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            unsigned long value = (pixel >> shift) & mask;
            return static_cast<std::uint8_t>(mask ? value * 255 / mask : 0);
        };
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                // Row by row, three bytes a pixel in the order red, green, blue: the layout
                // WindowPicture::at() indexes.
                unsigned long pixel = XGetPixel(image, x, y);
                out.rgb.push_back(channel(pixel, image->red_mask));
                out.rgb.push_back(channel(pixel, image->green_mask));
                out.rgb.push_back(channel(pixel, image->blue_mask));
            }
        // Frees the pixel data along with the image.
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return captured;
}

}  // namespace qztest
