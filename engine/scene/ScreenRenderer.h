// ScreenRenderer: draws the running scene once per frame into the screen framebuffer, an RGBA
// target with a stencil plane whose size is the design resolution, so design points map 1:1 to
// framebuffer pixels (the host scales it into its window: uniformly between bars on a desktop,
// stretched to the screen on a phone). It is installed as the director's render hook; the host
// shows framebuffer() and headless runs save screenshots of it.
//
// Every frame the scene is visited, but only what changed is drawn again (FrameDamage): nothing
// when the draw list is the last one's, else the damaged rectangles, each cleared and drawn with
// the whole list clipped to it, which gives the pixels a full redraw gives. Large redraws are split
// into row bands drawn on several threads at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"
#include "engine/render/RowBands.h"

namespace engine {

class Image;
class Node;

class ScreenRenderer {
public:
    static ScreenRenderer& instance();

    // Every frame: visit the scene; clear and draw again what changed.
    void renderScene(Node* scene);
    // Off: every frame is cleared and drawn in full (the reference the partial redraw must match).
    void setPartialRedraw(bool partial);
    bool partialRedraw() const { return partial_; }
    // Threads a large redraw may use, the engine thread included (at least 1).
    void setRenderThreads(int threads) { bands_.setThreads(threads); }
    int renderThreads() const { return bands_.threads(); }

    // On: every frame is also drawn in full into a second framebuffer and the two are compared,
    // pixel for pixel (twice the work; for tests and scripted checks).
    void setCheckRedraw(bool check);
    // Frames whose partial redraw differed from the full one since the check was turned on, and
    // the first of them ("frame N, pixel (x, y)"; empty when none did).
    int redrawMismatches() const { return mismatches_; }
    const std::string& firstRedrawMismatch() const { return firstMismatch_; }

    // The rectangles the last frame drew (none when nothing changed).
    const std::vector<PixelRect>& lastFrameDamage() const { return drawn_; }
    // Everything drawn since the last call, merged: what a display must show anew. Empty when the
    // picture it showed last is still the picture.
    std::vector<PixelRect> takeUnpresentedDamage();
    // nullptr until the first frame.
    const RenderTarget* framebuffer() const { return framebuffer_.get(); }
    // Opaque black unless set.
    void setClearColor(Color4B color) { clearColor_ = color; }

    // The last frame as a new image, rows top first (the caller releases it); nullptr before the
    // first frame.
    Image* newScreenImage() const;
    // The last frame as a PNG written atomically to `path` (used unchanged).
    bool saveScreenshot(const std::string& path) const;

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    ScreenRenderer();
    void draw(PixelRect rect);
    void checkAgainstFullRedraw();

    std::unique_ptr<RenderTarget> framebuffer_;
    Renderer renderer_;
    FrameDamage damage_;
    RowBands bands_;
    std::vector<PixelRect> drawn_;
    std::vector<PixelRect> unpresented_;
    Color4B clearColor_{0, 0, 0, 255};
    Color4B drawnClearColor_{0, 0, 0, 255};
    bool partial_ = true;
    std::unique_ptr<RenderTarget> reference_;  // only while checking
    int mismatches_ = 0;
    std::string firstMismatch_;
};

// Installs ScreenRenderer::instance() as the director's render hook.
void installScreenRenderer();

}  // namespace engine
