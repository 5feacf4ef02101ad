// ScreenRenderer: draws the running scene once per frame into the screen framebuffer, an RGBA
// target with a stencil plane whose size is the design resolution, so design points map 1:1 to
// framebuffer pixels (the host scales it into its window: uniformly between bars on a desktop,
// stretched to the screen on a phone). It is installed as the director's render hook; the host
// shows framebuffer() and headless runs save screenshots of it.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

class Image;
class Node;

class ScreenRenderer {
public:
    static ScreenRenderer& instance();

    // Every frame: clear to the clear colour, visit the scene, execute.
    void renderScene(Node* scene);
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
    ScreenRenderer() = default;

    std::unique_ptr<RenderTarget> framebuffer_;
    Renderer renderer_;
    Color4B clearColor_{0, 0, 0, 255};
};

// Installs ScreenRenderer::instance() as the director's render hook.
void installScreenRenderer();

}  // namespace engine
