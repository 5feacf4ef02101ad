// One run of qzdraw, from start-up to the last frame, with or without a window. The window side
// (SDL) stays behind the Display interface, so this file and everything it calls build and run
// without a display.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"

#include "engine/render/PixelRect.h"

namespace engine {
class RenderTarget;
namespace gles {
class GlesBackend;
}
}  // namespace engine

namespace qzhost {

// The window the frames are shown in.
class Display {
public:
    virtual ~Display() = default;

    // Called with true when the window is hidden away (minimised), false when it is back.
    std::function<void(bool background)> onBackground;

    // Once before every frame: handles the window's events and dispatches its input to the engine.
    // False once the window has been closed.
    virtual bool pollEvents() = 0;
    // Shows the frame just drawn, scaled uniformly into the window between bars. The one place a
    // frame reaches the screen. `changed`: the parts of it that differ from the frame given last
    // time (none when it is the same picture; then a display need show nothing new unless its
    // window asks to be drawn again).
    virtual void present(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed) = 0;
    // Sleeps until the next frame is due.
    virtual void waitForNextFrame() = 0;
    // Whether the window has an OpenGL ES context current on this thread for the GL backend.
    virtual bool hasGlContext() const { return false; }
    // Why the window let its OpenGL ES go as a software rasteriser (the context's GL_RENDERER, or
    // that the machine has no GPU device), when it did (then the CPU backend draws); empty otherwise.
    virtual const std::string& softwareGlDeclined() const {
        static const std::string none;
        return none;
    }
    // The GL backend the frames are drawn with (null: the CPU backend), before the first frame.
    virtual void useRenderer(engine::gles::GlesBackend*) {}
};

// Starts the game (or the preview), runs frames until the run ends (the window closes, the game
// ends, --seconds elapse, the script finishes or quits or fails, or SIGINT / SIGTERM arrive), then
// ends the game with one last frame and writes the screenshot. `display` null = headless.
// The file search and writable path must already be set. Returns the exit status.
int runHost(const HostOptions& options, const std::vector<ScriptCommand>* script, Display* display);

// Makes SIGINT and SIGTERM end the run cleanly instead of killing the process.
void installInterruptHandlers();

}  // namespace qzhost
