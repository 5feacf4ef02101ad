// RenderTexture: drawing into the canvas, showing it, reading it back and saving it.
#include "engine/nodes/RenderTexture.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Clamping comes first so the cast cannot leave 0 … 255; adding 0.5 turns truncation into
// rounding. 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::uint8_t toByte(float component) {
    return static_cast<std::uint8_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool withDepthStencil) {
    return createAutoreleased<RenderTexture>(width, height, withDepthStencil);
}

bool RenderTexture::init(int width, int height, bool withDepthStencil) {
    if (!Node::init()) return false;
    // A refused size returns before target_ exists, so accessors such as width(), which
    // dereference it, must not be called after a failed init.
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("TEXTURE: cannot create a render texture of %d x %d", width, height);
        return false;
    }
    // The target has to exist first, because the sprite shows its colour texture.
    target_ = std::make_unique<RenderTarget>(width, height, withDepthStencil);
    sprite_ = Sprite::createWithTexture(target_->colorTexture());
    sprite_->setFlippedY(true);
    return true;
}

RenderTexture::~RenderTexture() = default;

// ============================================================================================
// Drawing
// ============================================================================================

void RenderTexture::begin() {
    QZ_ASSERT(!drawing_, "RenderTexture::begin while already drawing");
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::visitNode(Node* node) {
    QZ_ASSERT(drawing_, "RenderTexture::visitNode outside begin/end");
    // A null node draws nothing, but commands already queued through renderer() are still flushed.
    if (node) node->visit(renderer_, AffineTransform::identity());
    flush();
}

void RenderTexture::end() {
    QZ_ASSERT(drawing_, "RenderTexture::end without begin");
    flush();
    drawing_ = false;
}

void RenderTexture::flush() {
    if (renderer_.empty()) return;
    activeRenderBackend().execute(renderer_.commands(), *target_);
    // Emptying the queue keeps the next flush from drawing the same commands again.
    renderer_.clear();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Commands queued earlier must land before the fill; left in the queue, they would be drawn
    // over the cleared canvas by the next flush.
    flush();
    target_->clear({toByte(r), toByte(g), toByte(b), toByte(a)});
}

// ============================================================================================
// Reading back and saving
// ============================================================================================

Image* RenderTexture::newImage(bool flipped) const { return target_->newImage(flipped); }

bool RenderTexture::saveToFile(const std::string& name, SaveCallback callback, SaveOptions options) {
    if (name.empty()) {
        logWarning("PNG: cannot save a render texture without a file name");
        return false;
    }
    const std::string path =
        FileUtils::isAbsolutePath(name) ? name : FileUtils::instance().writablePath() + name;
    // The pixels are copied here, before the background work starts, so later drawing does not
    // change the saved picture. Commands still waiting in renderer_ are not included.
    Image* image = newImage(true);
    if (options.pixelsAreStraight) image->setHasPremultipliedAlpha(false);
    for (const auto& [keyword, text] : options.texts) image->setText(keyword, text);
    // Balanced by the release() that ends the completion function. That release must stay last,
    // since it may destroy this object, which the callback still receives.
    retain();
    runInBackground([image, path] { return image->saveToFile(path); },
                    [this, image, path, callback = std::move(callback)](bool saved) {
                        image->release();
                        if (callback) callback(this, path, saved);
                        release();
                    });
    // True means only that the write was queued; its outcome arrives as the callback's `saved`.
    return true;
}

// ============================================================================================
// Scene graph
// ============================================================================================

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The sprite is a member and not a child, so this node's transform is applied here by hand.
    sprite_->visit(renderer, parentToWorld * nodeToParentTransform());
}

// Node does not know about the sprite, so enter, exit and cleanup are each forwarded to it. Exit
// runs in the reverse order of enter.
void RenderTexture::onEnter() {
    Node::onEnter();
    sprite_->onEnter();
}

void RenderTexture::onExit() {
    sprite_->onExit();
    Node::onExit();
}

void RenderTexture::cleanup() {
    sprite_->cleanup();
    Node::cleanup();
}

}  // namespace engine
