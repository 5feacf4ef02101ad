// Texture2D: RGBA8 texels in memory, laid out the way a GPU texture is.
//
// Memory row 0 is texture coordinate v = 0; an image uploads its top row into row 0, so a sprite
// shows it upright. A render target draws with row 0 at the bottom (y up), which is why a render
// texture's display sprite is flipped vertically. Texels are bytes R, G, B, A; the flag says
// whether colours are premultiplied by alpha, which picks the default blend function.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/ZeroedAllocator.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/PixelRect.h"

namespace engine {

class Image;
class TexelLoad;

// Largest width or height of a texture, a render target or a decoded image.
constexpr int kMaxTextureSize = 8192;

class Texture2D : public Ref {
public:
    enum class Filter : std::uint8_t { Linear, Nearest };

    // Transparent texels. nullptr (and a "TEXTURE:" line) for a size outside 1 … kMaxTextureSize.
    static Texture2D* create(int width, int height, bool premultipliedAlpha = true);
    // Upload of an image: its top row goes into memory row 0. nullptr for an empty image.
    static Texture2D* createWithImage(const Image* image);
    // width · height RGBA texels; data row 0 goes into memory row 0.
    static Texture2D* createWithData(const std::uint8_t* rgba, int width, int height,
                                     bool premultipliedAlpha);

    // A texture of this size whose texels `load` decodes in the background; they are there (waited
    // for if need be) whenever anything reads or draws them. Texels that cannot be decoded are
    // transparent (the decoder logs why).
    static Texture2D* createLoading(int width, int height, bool premultipliedAlpha, std::shared_ptr<TexelLoad> load);

    bool init(int width, int height, bool premultipliedAlpha);
    Texture2D() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    bool hasPremultipliedAlpha() const { return premultiplied_; }
    BlendFunc defaultBlendFunc() const {
        return premultiplied_ ? BlendFunc::premultiplied() : BlendFunc::straight();
    }

    // Bilinear by default.
    void setFilter(Filter filter) {
        filter_ = filter;
        noteChange({0, 0, width_, height_});
    }
    Filter filter() const { return filter_; }

    // Writes a width × height block of raw RGBA: data row 0 into memory row y, row 1 into y + 1 …
    // The block must lie inside the texture.
    void updateWithData(const void* rgba, int x, int y, int width, int height);

    // Texels as 32-bit words (R in the low byte) or bytes; row r starts at r · width. Asking for
    // writable texels counts as a change of the picture (see contentVersion): of all of it, or of
    // the texels in `changed` (x, memory row).
    std::uint32_t* texels() { return texelsForWriting({0, 0, width_, height_}); }
    std::uint32_t* texelsForWriting(PixelRect changed) {
        settle();
        noteChange(changed);
        return texels_.data();
    }
    const std::uint32_t* texels() const {
        settle();
        return texels_.data();
    }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(texels()); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(texels()); }
    // (x, memory row).
    Color4B texelAt(int x, int row) const;

    // What the screen compares frame to frame: a number no other texture of this process has
    // (addresses are reused, serials never), and a count of the changes of its texels or filter.
    std::uint64_t serial() const { return serial_; }
    std::uint64_t contentVersion() const { return version_.load(std::memory_order_relaxed); }
    // Whether every texel is fully opaque (worked out once per content version).
    bool isOpaque() const;
    // The texels (x, memory row) changed after content version `since`; false when that reaches
    // back further than the last few changes, which are all that is remembered.
    bool changedSince(std::uint64_t since, PixelRect& changed) const;

protected:
    ~Texture2D() override;

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = true;
    Filter filter_ = Filter::Linear;
    // Filled in by the first reader when they are decoded in the background (any thread: the
    // bands of a frame may be first).
    mutable TexelBuffer texels_;
    std::shared_ptr<TexelLoad> load_;  // set at creation only
    mutable std::atomic<bool> settled_{true};
    mutable std::mutex settling_;
    void settle() const {
        if (!settled_.load(std::memory_order_acquire)) takeLoadedTexels();
    }
    void takeLoadedTexels() const;
    std::uint64_t serial_ = nextSerial();
    void noteChange(PixelRect changed);

    // Changes are noted on the engine thread only (the bands of a frame draw into a target whose
    // change was noted before they start).
    struct Change {
        std::uint64_t version;
        PixelRect texels;
    };
    static constexpr int kRememberedChanges = 64;  // a frame of brush stamps is a change each
    Change changes_[kRememberedChanges] = {};
    std::atomic<std::uint64_t> version_{0};
    mutable std::atomic<std::uint64_t> opaqueCheckedAt_{~std::uint64_t{0}};
    mutable std::atomic<bool> opaque_{false};

    static std::uint64_t nextSerial();
};

}  // namespace engine
