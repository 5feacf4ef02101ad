// Texture2D: texel storage, uploads and sub-rectangle updates.
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TexelLoad.h"

// updateWithData copies RGBA bytes straight into the words, while texelAt and isOpaque pick
// channels out by shifting; both agree only in this byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel words assume R in the low byte");

namespace engine {

bool Texture2D::init(int width, int height, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("TEXTURE: cannot create a texture of %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    texels_ = TexelBuffer(static_cast<std::size_t>(width) * height);  // zero, untouched until drawn
    noteChange({0, 0, width, height});
    return true;
}

Texture2D* Texture2D::create(int width, int height, bool premultipliedAlpha) {
    return createAutoreleased<Texture2D>(width, height, premultipliedAlpha);
}

// Gives the texture its size at once but no texels: texels_ stays empty until takeLoadedTexels
// fills it. Clearing settled_ is what marks the load as outstanding.
Texture2D* Texture2D::createLoading(int width, int height, bool premultipliedAlpha, std::shared_ptr<TexelLoad> load) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        logWarning("TEXTURE: cannot create a texture of %d x %d", width, height);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->premultiplied_ = premultipliedAlpha;
    texture->load_ = std::move(load);
    texture->settled_.store(false, std::memory_order_release);
    texture->noteChange({0, 0, width, height});
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // Texels nobody took are no longer wanted: a queued decode is cancelled and finished texels
    // are freed.
    if (load_ && !settled_.load(std::memory_order_acquire)) load_->abandon();
}

// Const because reading a texture may be what brings its texels in. Threads arriving together
// queue on settling_; the first takes the texels and the others leave at the check.
void Texture2D::takeLoadedTexels() const {
    std::lock_guard<std::mutex> lock(settling_);
    if (settled_.load(std::memory_order_relaxed)) return;
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    // A failed decode, or one of the wrong size, leaves transparent black, so texels_ has width ×
    // height words in every case.
    if (!load_->take(texels_) || texels_.size() != count) texels_.assign(count, 0u);
    // The release store comes last, so a thread that sees settled_ set also sees the texels.
    settled_.store(true, std::memory_order_release);
}

Texture2D* Texture2D::createWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        logWarning("TEXTURE: cannot create a texture from an empty image");
        return nullptr;
    }
    return createWithData(image->data(), image->width(), image->height(), image->hasPremultipliedAlpha());
}

Texture2D* Texture2D::createWithData(const std::uint8_t* rgba, int width, int height,
                                     bool premultipliedAlpha) {
    Texture2D* texture = create(width, height, premultipliedAlpha);
    if (texture) texture->updateWithData(rgba, 0, 0, width, height);
    return texture;
}

void Texture2D::updateWithData(const void* rgba, int x, int y, int width, int height) {
    QZ_ASSERT(rgba != nullptr, "updateWithData needs data");
    QZ_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= width_ && y + height <= height_,
              "updateWithData: the block must lie inside the texture");
    // Outstanding texels must be in place first; taken later, they would replace the block written
    // here.
    settle();
    const auto* source = static_cast<const std::uint8_t*>(rgba);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    noteChange({x, y, x + width, y + height});
    for (int r = 0; r < height; ++r) {
        // Source rows are packed with no gaps, while texture rows are width_ apart: in a texture
        // 10 wide, a block at x 2, y 1 starts at texel 12.
        std::memcpy(texels_.data() + static_cast<std::size_t>(y + r) * width_ + x, source + r * rowBytes,
                    rowBytes);
    }
}

Color4B Texture2D::texelAt(int x, int row) const {
    QZ_ASSERT(x >= 0 && row >= 0 && x < width_ && row < height_, "Texture2D::texelAt outside the texture");
    settle();
    std::uint32_t t = texels_[static_cast<std::size_t>(row) * width_ + x];
    return {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8),
            static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 24)};
}

std::uint64_t Texture2D::nextSerial() {
    // Counting from 1 leaves 0 free to mean no texture, as StencilMaskCache's key uses it. Only
    // uniqueness matters, so relaxed order is enough.
    static std::atomic<std::uint64_t> serials{1};
    return serials.fetch_add(1, std::memory_order_relaxed);
}

// changes_ is a ring: each new version overwrites the entry kRememberedChanges versions older. The
// entry is written before the version that announces it.
void Texture2D::noteChange(PixelRect changed) {
    const std::uint64_t version = version_.load(std::memory_order_relaxed) + 1;
    changes_[version % kRememberedChanges] = {version, changed};
    version_.store(version, std::memory_order_release);
}

// Unites the rectangles of the versions after `since`: from 5 to 7 it joins those of 6 and 7.
// Equal versions give true with an empty rectangle. False means the history does not reach back
// that far, so the caller cannot rely on `changed`.
bool Texture2D::changedSince(std::uint64_t since, PixelRect& changed) const {
    const std::uint64_t now = version_.load(std::memory_order_relaxed);
    if (now < since || now - since > static_cast<std::uint64_t>(kRememberedChanges)) return false;
    changed = {};
    for (std::uint64_t v = since + 1; v <= now; ++v) {
        const Change& c = changes_[v % kRememberedChanges];
        if (c.version != v) return false;
        changed = changed.unitedWith(c.texels);
    }
    return true;
}

// Scans the texels once per content version and remembers the answer. A texture without texels is
// not opaque, and the scan stops at the first alpha below 255.
bool Texture2D::isOpaque() const {
    const std::uint64_t version = contentVersion();
    if (opaqueCheckedAt_.load(std::memory_order_acquire) != version) {
        settle();
        opaque_.store(!texels_.empty() && std::all_of(texels_.begin(), texels_.end(),
                                                      [](std::uint32_t t) { return (t >> 24) == 255; }),
                      std::memory_order_relaxed);
        // Stored after opaque_ with release order, so a thread that finds its version here reads
        // the answer that belongs to it.
        opaqueCheckedAt_.store(version, std::memory_order_release);
    }
    return opaque_.load(std::memory_order_relaxed);
}

}  // namespace engine
