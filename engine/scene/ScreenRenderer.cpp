// ScreenRenderer: the per-frame render of the running scene and screenshots.
#include "engine/scene/ScreenRenderer.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Below this many pixels a redraw stays on one thread: the bands' hand-over would cost more.
constexpr long kBandedArea = 1334 * 750 / 4;
// Threads the screen uses by default: a few cores, not all of a phone's.
constexpr int kDefaultRenderThreads = 4;

// The cores this process may run on (a process pinned to one core gets no band threads).
int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Whether the draw puts an opaque texel on every pixel of `rect` (an opaque picture under either
// alpha blend at full opacity, unclipped, an upright rectangle over all of it, as a full-screen
// background is): then clearing `rect` first would change nothing.
bool paintsOver(const DrawCommand& c, PixelRect rect) {
    if (c.type != DrawCommand::Type::Draw || c.vertexCount != 4 || c.stencil != StencilMode::Off || !c.texture ||
        c.color.a != 255 || (c.blend != BlendFunc::premultiplied() && c.blend != BlendFunc::straight())) {
        return false;
    }
    float minX = c.vertices[0].position.x, maxX = minX, minY = c.vertices[0].position.y, maxY = minY;
    for (const DrawVertex& v : c.vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y)) {
            return false;
        }
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    for (const DrawVertex& v : c.vertices) {
        const bool corner = (v.position.x == minX || v.position.x == maxX) && (v.position.y == minY || v.position.y == maxY);
        if (!corner) return false;
    }
    // Pixel centres inside: left and bottom edges inclusive, right and top exclusive.
    const bool covers = minX <= rect.x0 + 0.5f && maxX > rect.x1 - 0.5f && minY <= rect.y0 + 0.5f &&
                        maxY > rect.y1 - 0.5f && maxX > minX && maxY > minY;
    return covers && c.texture->isOpaque();
}

}  // namespace


ScreenRenderer::ScreenRenderer() { bands_.setThreads(std::clamp(usableCores(), 1, kDefaultRenderThreads)); }

void ScreenRenderer::setPartialRedraw(bool partial) {
    partial_ = partial;
    damage_.forget();
}

void ScreenRenderer::renderScene(Node* scene) {
    const Size design = Director::instance().designResolution();
    const int width = static_cast<int>(std::lround(design.width));
    const int height = static_cast<int>(std::lround(design.height));
    if (!framebuffer_ || framebuffer_->width() != width || framebuffer_->height() != height) {
        framebuffer_ = std::make_unique<RenderTarget>(width, height, true);
        damage_.forget();
    }
    if (clearColor_ != drawnClearColor_) {
        drawnClearColor_ = clearColor_;
        damage_.forget();
    }
    if (scene) scene->visit(renderer_, AffineTransform::identity());
    const PixelRect screen{0, 0, width, height};
    drawn_ = damage_.compare(renderer_.commands(), screen);
    if (!partial_) drawn_.assign(1, screen);
    for (const PixelRect& rect : drawn_) {
        draw(rect);
        FrameDamage::addMerged(unpresented_, rect);
    }
    if (reference_) checkAgainstFullRedraw();
    renderer_.clear();
}

void ScreenRenderer::setCheckRedraw(bool check) {
    reference_.reset();
    if (check) reference_ = std::make_unique<RenderTarget>(1, 1, false);
    mismatches_ = 0;
    firstMismatch_.clear();
}

void ScreenRenderer::checkAgainstFullRedraw() {
    const int width = framebuffer_->width(), height = framebuffer_->height();
    if (reference_->width() != width || reference_->height() != height) {
        reference_ = std::make_unique<RenderTarget>(width, height, true);
    }
    reference_->clear(clearColor_);
    activeRenderBackend().execute(renderer_.commands(), *reference_);
    const std::uint32_t* full = static_cast<const RenderTarget&>(*reference_).pixels();
    const std::uint32_t* partial = static_cast<const RenderTarget&>(*framebuffer_).pixels();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const auto differing = std::mismatch(full, full + count, partial).first;
    if (differing == full + count) return;
    if (mismatches_++ == 0) {
        const std::size_t at = static_cast<std::size_t>(differing - full);
        firstMismatch_ = "frame " + std::to_string(Director::instance().totalFrames()) + ", pixel (" +
                         std::to_string(at % width) + ", " + std::to_string(at / width) + ")";
    }
}

void ScreenRenderer::draw(PixelRect rect) {
    if (renderer_.empty() || !paintsOver(renderer_.commands().front(), rect)) framebuffer_->clear(clearColor_, rect);
    if (renderer_.empty()) return;
    // Bands are for the CPU backend; another backend draws the rectangle in one go.
    RenderBackend& backend = activeRenderBackend();
    if (rect.area() < kBandedArea || bands_.threads() == 1 || &backend != &CpuBackend::shared()) {
        backend.execute(renderer_.commands(), *framebuffer_, rect);
        return;
    }
    framebuffer_->pixelsForWriting(rect);  // the bands' change, noted once on this thread
    bands_.run([&](int band, int bandCount) {
        const int rows = rect.y1 - rect.y0;
        PixelRect part = rect;
        part.y0 = rect.y0 + rows * band / bandCount;
        part.y1 = rect.y0 + rows * (band + 1) / bandCount;
        CpuBackend::shared().execute(renderer_.commands(), *framebuffer_, part, CpuBackend::Noting::AlreadyNoted);
    });
}

std::vector<PixelRect> ScreenRenderer::takeUnpresentedDamage() {
    std::vector<PixelRect> damage;
    damage.swap(unpresented_);
    return damage;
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
