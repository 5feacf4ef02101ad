// Layout previews: load, place in a scene, draw with the CPU backend, read back.
#include "engine/ui/LayoutPreview.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/LayoutLoader.h"

namespace engine {

// Loads a layout, hangs it in a fresh scene and visits that scene, which fills the renderer's
// command list. Pixels appear only when the CPU backend executes that list on the target, so the
// image has to be taken last. Saving a preview uses the same path at the design resolution and
// adds the PNG write.
Image* renderLayoutPreview(const std::string& layout, Size canvas, Color4B background) {
    const int width = static_cast<int>(std::lround(canvas.width));
    const int height = static_cast<int>(std::lround(canvas.height));
    // Tests the rounded numbers, before anything is loaded: a width of 0.4 becomes 0 and is
    // refused, 0.5 becomes 1 and passes.
    if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("LAYOUT: %s: no preview on a canvas of %d x %d", layout.c_str(), width, height);
        return nullptr;
    }
    Node* root = LayoutLoader::load(layout);
    if (!root) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(root);

    // The screen's target has a stencil plane, so clipping panels preview as they play.
    RenderTarget target(width, height, true);
    target.clear(background);
    Renderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    CpuBackend::shared().execute(renderer.commands(), target);
    return target.newImage(true);
}

bool saveLayoutPreview(const std::string& layout, const std::string& pngPath, Color4B background) {
    Image* image = renderLayoutPreview(layout, Director::instance().designResolution(), background);
    if (!image) return false;
    const bool saved = image->saveToFile(pngPath);
    // The image is this function's to release, whether or not the write succeeded.
    image->release();
    return saved;
}

}  // namespace engine
