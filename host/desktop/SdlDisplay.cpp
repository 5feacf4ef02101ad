// The SDL2 window and its input.
#include "SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "HostRenderer.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/gles/GlesBackend.h"
#include "engine/render/RenderTarget.h"

namespace qzhost {

namespace {

// Each notch multiplies the zoom, so three notches give 1.15^3, about 1.52, and three back undo
// them.
constexpr float kWheelZoomPerNotch = 1.15f;
// Short enough to feel immediate, yet long enough to give the game several moves: at 60 frames a
// second, 6 moves between the down and the up.
constexpr double kWheelPinchSeconds = 0.1;

engine::EventDispatcher& dispatcher() { return engine::Director::instance().eventDispatcher(); }

// The keys the game hears, as the engine names them; the others it never sees. Escape, Backspace
// and a phone's back key are the back key; Tab (with Shift, backwards) and the arrows move the
// keyboard focus, Space and Enter press what it is on.
std::optional<engine::KeyCode> gameKeyFor(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return engine::KeyCode::Back;
        case SDLK_TAB:
            return key.mod & KMOD_SHIFT ? engine::KeyCode::BackTab : engine::KeyCode::Tab;
        case SDLK_LEFT:
            return engine::KeyCode::Left;
        case SDLK_RIGHT:
            return engine::KeyCode::Right;
        case SDLK_UP:
            return engine::KeyCode::Up;
        case SDLK_DOWN:
            return engine::KeyCode::Down;
        case SDLK_SPACE:
            return engine::KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::KeyCode::Enter;
        default:
            return std::nullopt;
    }
}

// Held down, a focus move goes on; every other key counts once.
bool repeats(engine::KeyCode code) {
    return code != engine::KeyCode::Back && code != engine::KeyCode::Space && code != engine::KeyCode::Enter;
}

engine::Size designSize() { return engine::Director::instance().designResolution(); }

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(const std::string& title, int width, int height, bool fullscreen,
                                             bool tryGl, bool acceptSoftwareGl, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL settles for a driver that shows nothing; that is no window to play in,
    // unless someone asked for it by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display (SDL found only its '" + driver + "' video driver)";
        return nullptr;
    }
    // The mouse is our finger 0 and real fingers come as finger events: no synthetic copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // The design size when it fits the screen, else the largest size of the same shape that does.
    // Fullscreen, the window is made the screen's size as well: without a window manager to
    // honour the fullscreen request, it still covers the screen.
    SDL_Rect usable, whole;
    if (fullscreen && SDL_GetDisplayBounds(0, &whole) == 0 && whole.w > 0 && whole.h > 0) {
        width = whole.w;
        height = whole.h;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }

    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a GPU every OpenGL ES is a rasteriser on the CPU: the window does not even load one
    // (Mesa and LLVM stay mapped once loaded, some 50 MB).
    const bool noGpu = tryGl && !acceptSoftwareGl && !machineHasGpu();
    if (noGpu) display->softwareGlDeclined_ = "no GPU device in /dev/dri";
    if (tryGl && !noGpu) {
        // What a phone's surface is: RGBA 8 bits a channel, depth 24, stencil 8, OpenGL ES 2.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        display->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                            height, flags | SDL_WINDOW_OPENGL);
        if (display->window_ && !display->openGlContext(acceptSoftwareGl)) {
            SDL_DestroyWindow(display->window_);
            display->window_ = nullptr;
        }
        if (!display->window_ && display->softwareGlDeclined_.empty())
            engine::log("HOST: no OpenGL ES window (%s); the window shows CPU frames", SDL_GetError());
    }
    if (!display->softwareGlDeclined_.empty()) {
        engine::log("HOST: the window's OpenGL ES is a software rasteriser (%s); the window shows CPU frames",
                    display->softwareGlDeclined_.c_str());
    }
    if (!display->window_) {
        display->window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!display->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        if (!display->openRenderer(error)) return nullptr;
    }
    engine::log("HOST: window %dx%d%s, %s, video driver '%s'", width, height, fullscreen ? " (fullscreen)" : "",
                display->glContext_ ? "an OpenGL ES context" : "the SDL renderer", SDL_GetCurrentVideoDriver());
    display->updateFrameSize();
    return display;
}

bool SdlDisplay::openGlContext(bool acceptSoftwareGl) {
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) return false;
    if (SDL_GL_MakeCurrent(window_, context) != 0) {
        SDL_GL_DeleteContext(context);
        return false;
    }
    // A rasteriser on the CPU draws and presents every frame at several times the cost of our
    // CPU backend and SDL's software presentation, for the same pixels.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!acceptSoftwareGl && isSoftwareRasteriser(name ? name : "")) {
        softwareGlDeclined_ = name;
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context);
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // frames are paced by waitForNextFrame
    glContext_ = context;
    return true;
}

bool SdlDisplay::openRenderer(std::string& error) {
    // Our frames are drawn on the CPU, so SDL's software renderer, copying them straight into the
    // window, is all a window needs; a GL renderer would only stretch one texture, and where GL has
    // no GPU under it (a virtual display, a machine without drivers) that costs most of a core and
    // some 70 MB for the rasteriser. SDL_RENDER_DRIVER still picks another renderer.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) engine::log("HOST: SDL renderer '%s'", info.name);
    return true;
}

SdlDisplay::~SdlDisplay() {
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlDisplay::updateFrameSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    windowWidth_ = std::max(1, windowWidth_);
    windowHeight_ = std::max(1, windowHeight_);
    engine::Director::instance().setFrameSize(
        {static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)});
    const engine::Size design = designSize();
    viewport_ = fitUniformly(static_cast<int>(design.width), static_cast<int>(design.height), windowWidth_,
                             windowHeight_);
}

void SdlDisplay::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::logWarning("HOST: cannot switch fullscreen %s: %s", full ? "off" : "on", SDL_GetError());
    updateFrameSize();
}

void SdlDisplay::onKey(const SDL_KeyboardEvent& key, bool pressed) {
    if (key.keysym.sym == SDLK_F11) {
        if (pressed && !key.repeat) toggleFullscreen();
        return;
    }
    const std::optional<engine::KeyCode> code = gameKeyFor(key.keysym);
    if (!code || (pressed && key.repeat && !repeats(*code))) return;
    dispatcher().dispatchKey(*code, pressed);
}

// Finds the lowest id not in use: 0 is taken while the mouse button is held, two more while a
// wheel pinch plays, and one per finger. With the mouse held and one finger on 1, the result is 2.
// `after` excludes one further id, for a caller that needs two different ones.
int SdlDisplay::freeTouchId(int after) const {
    for (int id = 0;; ++id) {
        if (id == after) continue;
        if (mouseDown_ && id == 0) continue;
        if (!wheelPinch_.empty() && (id == wheelIds_[0] || id == wheelIds_[1])) continue;
        bool used = false;
        for (const auto& finger : fingers_) used = used || finger.second == id;
        if (!used) return id;
    }
}

bool SdlDisplay::dispatchTouchStart(int id, float windowX, float windowY) {
    std::optional<engine::Vec2> at = touchStartToDesign(viewport_, designSize(), windowX, windowY);
    if (!at) return false;
    dispatcher().dispatchTouches(engine::TouchPhase::Began, {{id, *at}});
    return true;
}

void SdlDisplay::dispatchTouch(engine::TouchPhase phase, int id, float windowX, float windowY) {
    dispatcher().dispatchTouches(phase, {{id, windowToDesign(viewport_, designSize(), windowX, windowY)}});
}

void SdlDisplay::queueWheelPinch(float notches) {
    pendingNotches_ += notches;
    if (!wheelPinch_.empty() || pendingNotches_ == 0.0f) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    std::optional<engine::Vec2> centre =
        touchStartToDesign(viewport_, designSize(), static_cast<float>(x), static_cast<float>(y));
    if (!centre) {  // a wheel over a bar pinches nothing
        pendingNotches_ = 0.0f;
        return;
    }
    wheelIds_[0] = freeTouchId();
    wheelIds_[1] = freeTouchId(wheelIds_[0]);
    double factor = std::pow(kWheelZoomPerNotch, pendingNotches_);
    pendingNotches_ = 0.0f;
    wheelPinch_ = planPinch(*centre, factor, kWheelPinchSeconds, wheelIds_[0], wheelIds_[1]);
}

bool SdlDisplay::pollEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateFrameSize();
                        redrawWindow_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redrawWindow_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!background_ && onBackground) onBackground(true);
                        background_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        redrawWindow_ = true;
                        if (background_ && onBackground) onBackground(false);
                        background_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = dispatchTouchStart(0, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                dispatchTouch(engine::TouchPhase::Moved, 0, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouseDown_ = false;
                dispatchTouch(engine::TouchPhase::Ended, 0, event.button.x, event.button.y);
                break;
            case SDL_MOUSEWHEEL: {
                float notches = static_cast<float>(event.wheel.y);
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0.0f) queueWheelPinch(notches);
                break;
            }
            case SDL_FINGERDOWN: {
                int id = freeTouchId();
                if (dispatchTouchStart(id, event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_))
                    fingers_[event.tfinger.fingerId] = id;
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers_.find(event.tfinger.fingerId);
                if (it == fingers_.end()) break;
                dispatchTouch(engine::TouchPhase::Moved, it->second, event.tfinger.x * windowWidth_,
                              event.tfinger.y * windowHeight_);
                break;
            }
            case SDL_FINGERUP: {
                auto it = fingers_.find(event.tfinger.fingerId);
                if (it == fingers_.end()) break;
                int id = it->second;
                fingers_.erase(it);
                dispatchTouch(engine::TouchPhase::Ended, id, event.tfinger.x * windowWidth_,
                              event.tfinger.y * windowHeight_);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                onKey(event.key, event.type == SDL_KEYDOWN);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!background_ && onBackground) onBackground(true);
                background_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (background_ && onBackground) onBackground(false);
                background_ = false;
                break;
            default:
                break;
        }
    }
    if (!wheelPinch_.empty()) {
        dispatchInputFrame(wheelPinch_.front(), dispatcher());
        wheelPinch_.pop_front();
        // Notches that came while this pinch played make the next one.
        if (wheelPinch_.empty() && pendingNotches_ != 0.0f) queueWheelPinch(0.0f);
    }
    return open;
}

void SdlDisplay::presentWithGl(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed) {
    // A double-buffered window keeps no picture between swaps: each shown frame is drawn whole.
    // After a resize or an exposure the next few are drawn too: the GL surface takes the window's
    // new size only at a swap, so the first frame drawn may still have had the old one.
    if (redrawWindow_) settlingFrames_ = 3;
    if (frame && changed.empty() && settlingFrames_ == 0) return;
    if (settlingFrames_ > 0) --settlingFrames_;
    if (frame && gles_) {
        // The drawable may have more pixels than the window has points (high-density screens).
        int drawableWidth = windowWidth_, drawableHeight = windowHeight_;
        SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
        const double sx = static_cast<double>(drawableWidth) / windowWidth_;
        const double sy = static_cast<double>(drawableHeight) / windowHeight_;
        gles_->presentFrame(*frame, static_cast<int>(std::lround(viewport_.x * sx)),
                            static_cast<int>(std::lround((windowHeight_ - viewport_.y - viewport_.height) * sy)),
                            static_cast<int>(std::lround(viewport_.width * sx)),
                            static_cast<int>(std::lround(viewport_.height * sy)), drawableWidth, drawableHeight);
    }
    SDL_GL_SwapWindow(window_);
    redrawWindow_ = false;
}

void SdlDisplay::present(const engine::RenderTarget* frame, const std::vector<engine::PixelRect>& changed) {
    if (glContext_) {
        presentWithGl(frame, changed);
        return;
    }
    if (!frame) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return;
    }
    const int w = frame->width();
    const int h = frame->height();
    std::vector<engine::PixelRect> upload = changed;
    if (!texture_ || textureWidth_ != w || textureHeight_ != h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) {
            engine::logError("HOST: cannot make a %dx%d window texture: %s", w, h, SDL_GetError());
            return;
        }
        // The screen is opaque; its alpha is not blended with anything.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = w;
        textureHeight_ = h;
        upload.assign(1, {0, 0, w, h});
    }
    // The same picture in an intact window: nothing to do, which is what makes a still screen cheap.
    if (upload.empty() && !redrawWindow_) return;
    for (const engine::PixelRect& rect : upload) {
        // The framebuffer's row 0 is its bottom row; the window's is its top.
        const SDL_Rect area{rect.x0, h - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) continue;
        const std::uint32_t* source = frame->pixels();
        for (int row = 0; row < area.h; ++row)
            std::memcpy(static_cast<unsigned char*>(pixels) + static_cast<std::size_t>(row) * pitch,
                        source + static_cast<std::size_t>(rect.y1 - 1 - row) * w + rect.x0,
                        static_cast<std::size_t>(area.w) * 4);
        SDL_UnlockTexture(texture_);
    }
    // The bars are black; the frame keeps its shape.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect shown{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
    redrawWindow_ = false;
}

void SdlDisplay::waitForNextFrame() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 interval = static_cast<Uint64>(engine::Director::instance().animationInterval() *
                                                static_cast<double>(frequency));
    Uint64 now = SDL_GetPerformanceCounter();
    // After a stall (a slow frame, a dragged window) start afresh instead of rushing to catch up.
    if (nextFrameDue_ == 0 || now > nextFrameDue_ + interval) nextFrameDue_ = now;
    nextFrameDue_ += interval;
    // Sleep, never spin: a frame up to a millisecond late is not seen, a spinning core is.
    while ((now = SDL_GetPerformanceCounter()) < nextFrameDue_) {
        const Uint64 remainingMs = ((nextFrameDue_ - now) * 1000 + frequency - 1) / frequency;
        SDL_Delay(static_cast<Uint32>(std::max<Uint64>(1, remainingMs)));
    }
}

// Shuts down all of SDL whatever is still open, so destroy the SdlDisplay first: its destructor
// still calls SDL.
void shutdownSdl() { SDL_Quit(); }

}  // namespace qzhost
