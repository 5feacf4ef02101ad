// ScreenRenderer: the per-frame render of the running scene and screenshots.
#include "engine/render/ScreenRenderer.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"

namespace engine {

// Keeps one framebuffer for the whole program and redraws it whenever the director's hook fires. A
// frame clears it, lets the scene record its commands into renderer_, executes them and forgets
// them. Screenshots copy whatever the last frame left there.
ScreenRenderer& ScreenRenderer::instance() {
    static ScreenRenderer renderer;
    return renderer;
}

void ScreenRenderer::renderScene(Node* scene) {
    const Size design = Director::instance().designResolution();
    const int width = static_cast<int>(std::lround(design.width));
    const int height = static_cast<int>(std::lround(design.height));
    // A changed design size replaces the target, so pointers kept from framebuffer() do not
    // outlive this step.
    if (!framebuffer_ || framebuffer_->width() != width || framebuffer_->height() != height) {
        framebuffer_ = std::make_unique<RenderTarget>(width, height, true);
    }
    framebuffer_->clear(clearColor_);
    // Without a scene the frame is just the clear colour, yet it still counts as rendered for
    // screenshots.
    if (!scene) return;
    scene->visit(renderer_, AffineTransform::identity());
    CpuBackend::shared().execute(renderer_.commands(), *framebuffer_);
    // Without this the next visit would add to the old commands and draw them again.
    renderer_.clear();
}

Image* ScreenRenderer::newScreenImage() const {
    return framebuffer_ ? framebuffer_->newImage(true) : nullptr;
}

bool ScreenRenderer::saveScreenshot(const std::string& path) const {
    Image* image = newScreenImage();
    if (!image) {
        logWarning("PNG: no frame has been rendered yet; no screenshot for %s", path.c_str());
        return false;
    }
    const bool saved = image->saveToFile(path);
    image->release();
    return saved;
}

void installScreenRenderer() {
    Director::instance().setRenderHook([](Node* scene) { ScreenRenderer::instance().renderScene(scene); });
}

}  // namespace engine
