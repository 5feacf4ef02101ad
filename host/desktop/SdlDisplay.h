// The SDL2 window: shows the engine's framebuffer stretched to the window (exact fit, like the
// game's design canvas on a phone), turns the mouse, fingers, wheel and keys into the engine's
// touches and back key, and paces frames. The only file besides the audio backend that sees SDL.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Gestures.h"
#include "HostRun.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace qzhost {

class SdlDisplay : public Display {
public:
    // Null, with `error` set, when SDL has no video (no display) or the window cannot be made.
    static std::unique_ptr<SdlDisplay> open(const std::string& title, int width, int height,
                                            std::string& error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool pollEvents() override;
    void present(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed) override;
    void waitForNextFrame() override;

private:
    SdlDisplay() = default;
    void updateFrameSize();
    int freeTouchId(int after = -1) const;
    void dispatchTouch(engine::TouchPhase phase, int id, float windowX, float windowY);
    void queueWheelPinch(float notches);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool redrawWindow_ = true;  // the window's picture was lost or resized: show the whole frame again
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int windowWidth_ = 1;
    int windowHeight_ = 1;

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
