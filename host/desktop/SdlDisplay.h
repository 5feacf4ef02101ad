// The SDL2 window: shows the engine's framebuffer scaled uniformly into the window with bars
// (Letterbox.h), turns the mouse, fingers, wheel and keys into the engine's touches and keys
// through the same mapping, toggles fullscreen (F11) and paces frames. The only file besides the
// audio backend that sees SDL.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Gestures.h"
#include "HostRun.h"
#include "Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;

namespace qzhost {

class SdlDisplay : public Display {
public:
    // Null, with `error` set, when SDL has no video (no display) or the window cannot be made.
    // `tryGl`: the window gets an OpenGL ES 2 context for the GL backend when one can be made
    // (else it shows the CPU backend's frames, with a log line). A context drawn by a software
    // rasteriser is declined (see softwareGlDeclined) unless `acceptSoftwareGl`.
    static std::unique_ptr<SdlDisplay> open(const std::string& title, int width, int height, bool fullscreen,
                                            bool tryGl, bool acceptSoftwareGl, std::string& error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool pollEvents() override;
    void present(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed) override;
    void waitForNextFrame() override;
    bool hasGlContext() const override { return glContext_ != nullptr; }
    const std::string& softwareGlDeclined() const override { return softwareGlDeclined_; }
    void useRenderer(engine::gles::GlesBackend* gles) override { gles_ = gles; }

private:
    SdlDisplay() = default;
    void updateFrameSize();
    bool openGlContext(bool acceptSoftwareGl);
    bool openRenderer(std::string& error);
    void presentWithGl(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed);
    void toggleFullscreen();
    // Every key the window hears goes through here: the host's own (F11) and the game's.
    void onKey(const SDL_KeyboardEvent& key, bool pressed);
    int freeTouchId(int after = -1) const;
    // A touch that begins on a bar is dropped (false); its later phases are never asked for.
    bool dispatchTouchStart(int id, float windowX, float windowY);
    void dispatchTouch(engine::TouchPhase phase, int id, float windowX, float windowY);
    void queueWheelPinch(float notches);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext, when the window draws with GL
    std::string softwareGlDeclined_;
    engine::gles::GlesBackend* gles_ = nullptr;
    int settlingFrames_ = 0;  // GL frames still to draw in full after the window changed
    bool redrawWindow_ = true;  // the window's picture was lost or resized: show the whole frame again
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    Viewport viewport_;  // where the frame is shown, in window pixels

    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL finger id -> engine touch id
    InputPlan wheelPinch_;              // the pinch now being played for the wheel
    int wheelIds_[2] = {-1, -1};
    float pendingNotches_ = 0.0f;
    bool background_ = false;

    unsigned long long nextFrameDue_ = 0;  // performance-counter ticks
};

// Shuts SDL down; call after the audio backend has been reset to the silent one.
void shutdownSdl();

}  // namespace qzhost
