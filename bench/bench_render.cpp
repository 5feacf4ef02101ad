// bench_render: our CPU renderer against pixman, doing the same work on the same pixels, on one
// thread, side by side in one run.
//
//   frame     a full 1334 x 750 screen: an opaque background, 10 clipping nodes each showing a
//             512 x 512 render texture through a soft-edged stencil (threshold 0.5), and 20
//             rotated and scaled 128 x 128 sprites on top;
//   stamp     10,000 stamps of a tinted 30 x 30 nib at scale 0.49 into a 512 x 512 canvas;
//   erase     the same stamps with the eraser blend (zero, one minus source alpha);
//   readback  the 512 x 512 canvas copied into a new image, rows top first.
//
// Our side goes through the engine the way the game uses it (nodes visited into a Renderer,
// executed by the CpuBackend into the screen or a render texture). pixman's side composites the
// same images the way a pixman user would; bench/RESULTS.md lists the mapping. Every pixman image
// is made from the same RGBA bytes our textures hold (PIXMAN_a8b8g8r8 is R, G, B, A in memory on
// little-endian machines). Before anything is timed both sides render each workload once and the
// pictures are compared; the "agreement" lines of the benchmark context show how closely they
// match, so a side that silently drew nothing, or something else, cannot pass unnoticed.
//
// pixman is also run with the same bytes labelled PIXMAN_a8r8g8b8 (R and B swapped in its view):
// OVER, OUT_REVERSE, SRC and bilinear filtering treat the colour channels alike, so the result
// bytes are identical, and pixman has more hand-written fast paths for that format. The better of
// the two is the honest peer.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/ScreenRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

constexpr int kScreenWidth = 1334;
constexpr int kScreenHeight = 750;
constexpr int kCanvasSize = 512;
constexpr int kSpriteSize = 128;
constexpr int kSpriteImages = 4;
constexpr int kSprites = 20;
constexpr int kClips = 10;
constexpr int kNibSize = 30;
constexpr float kNibScale = 0.49f;
constexpr int kStamps = 10000;
constexpr float kClipThreshold = 0.5f;
const engine::Color3B kTint{214, 64, 38};

// ============================================================================================
// Pixels: premultiplied RGBA words, R in the low byte, rows top first unless said otherwise
// ============================================================================================

using Pixels = std::vector<std::uint32_t>;

std::uint8_t mulDiv255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

std::uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; }

std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    return pack(mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a), a);
}

unsigned channel(std::uint32_t p, int i) { return (p >> (8 * i)) & 0xffu; }

std::uint8_t unitToByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// A small deterministic generator, so every run (and both sides) see the same scene.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 2147483648.0); }

private:
    std::uint64_t state_;
};

// The opaque backdrop: gradients with a little grain.
Pixels backgroundPixels(int width, int height) {
    Pixels out(static_cast<std::size_t>(width) * height);
    Random random(1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.next() % 17) - 8;
            const auto r = static_cast<unsigned>(std::clamp(60 + 150 * x / width + grain, 0, 255));
            const auto g = static_cast<unsigned>(std::clamp(90 + 120 * y / height + grain, 0, 255));
            const auto b = static_cast<unsigned>(std::clamp(200 - 80 * (x + y) / (width + height) + grain, 0, 255));
            out[static_cast<std::size_t>(y) * width + x] = pack(r, g, b, 255);
        }
    }
    return out;
}

// A round sprite with a soft rim and stripes, transparent in the corners, as sprites are.
Pixels spritePixels(int size, int variant) {
    Pixels out(static_cast<std::size_t>(size) * size);
    const double centre = size * 0.5, radius = size * 0.46;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double d = std::sqrt(dx * dx + dy * dy);
            const std::uint8_t a = unitToByte((radius - d) / 2.5 + 0.5);
            const bool stripe = ((x + y * (variant + 1)) / 9) % 2 == 0;
            const unsigned r = stripe ? 240 - 40 * variant : 40 + 50 * variant;
            const unsigned g = stripe ? 80 + 40 * variant : 200 - 30 * variant;
            const unsigned b = stripe ? 60 : 220 - 20 * variant;
            out[static_cast<std::size_t>(y) * size + x] = premultiplied(r, g, b, a);
        }
    }
    return out;
}

// A canvas picture: overlapping soft-edged discs of paint on transparency, as a child's drawing
// leaves a render texture (opaque, half-covered and empty areas all occur).
Pixels canvasPixels(int size, int seed) {
    Pixels out(static_cast<std::size_t>(size) * size, 0u);
    Random random(100 + seed);
    for (int disc = 0; disc < 40; ++disc) {
        const double cx = random.uniform(0, size), cy = random.uniform(0, size), radius = random.uniform(18, 70);
        const auto r = random.next() % 256, g = random.next() % 256, b = random.next() % 256;
        const int x0 = std::max(0, static_cast<int>(cx - radius - 8)), x1 = std::min(size, static_cast<int>(cx + radius + 8));
        const int y0 = std::max(0, static_cast<int>(cy - radius - 8)), y1 = std::min(size, static_cast<int>(cy + radius + 8));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const std::uint8_t a = unitToByte((radius - d) / 6.0 + 0.5);
                if (a == 0) continue;
                const std::uint32_t src = premultiplied(r, g, b, a);
                std::uint32_t& dst = out[static_cast<std::size_t>(y) * size + x];
                const unsigned inv = 255 - a;
                dst = pack(channel(src, 0) + mulDiv255(channel(dst, 0), inv), channel(src, 1) + mulDiv255(channel(dst, 1), inv),
                           channel(src, 2) + mulDiv255(channel(dst, 2), inv), channel(src, 3) + mulDiv255(channel(dst, 3), inv));
            }
        }
    }
    return out;
}

// The clipping shape: a five-petalled flower whose alpha ramps over 48 pixels at its edge.
Pixels stencilPixels(int size) {
    Pixels out(static_cast<std::size_t>(size) * size);
    const double centre = size * 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double edge = size * (0.36 + 0.08 * std::cos(5 * std::atan2(dy, dx)));
            const std::uint8_t a = unitToByte((edge - std::hypot(dx, dy)) / 48.0 + 0.5);
            out[static_cast<std::size_t>(y) * size + x] = pack(a, a, a, a);
        }
    }
    return out;
}

// A soft round brush, white, premultiplied.
Pixels nibPixels(int size) {
    Pixels out(static_cast<std::size_t>(size) * size);
    const double centre = size * 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / centre;
            const double falloff = std::clamp(1.0 - d * d, 0.0, 1.0);
            const std::uint8_t a = unitToByte(std::pow(falloff, 0.7));
            out[static_cast<std::size_t>(y) * size + x] = pack(a, a, a, a);
        }
    }
    return out;
}

// The tint applied the way our renderer applies a draw's colour: round(c · t / 255) per channel.
Pixels tinted(const Pixels& pixels, engine::Color3B tint) {
    Pixels out(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        out[i] = pack(mulDiv255(channel(p, 0), tint.r), mulDiv255(channel(p, 1), tint.g), mulDiv255(channel(p, 2), tint.b),
                      channel(p, 3));
    }
    return out;
}

// Our targets keep the bottom row first; images and pixman keep the top row first.
void copyFlipped(const std::uint32_t* source, std::uint32_t* dest, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(dest + static_cast<std::size_t>(height - 1 - y) * width, source + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width) * 4);
    }
}

// ============================================================================================
// The shared scene description: images and where things go
// ============================================================================================

struct PlacedSprite {
    int image;
    float x, y, scale, rotation;
};

struct Assets {
    Pixels background = backgroundPixels(kScreenWidth, kScreenHeight);
    std::vector<Pixels> sprites;
    std::vector<Pixels> canvases;  // one picture per clipping node, the first also the stamping canvas
    Pixels stencil = stencilPixels(kCanvasSize);
    Pixels nib = nibPixels(kNibSize);
    Pixels nibTinted = tinted(nib, kTint);

    std::vector<PlacedSprite> placedSprites;
    std::vector<Vec2> clipCentres;
    std::vector<Vec2> stampPath;  // world coordinates of the canvas (y up)

    Assets() {
        for (int i = 0; i < kSpriteImages; ++i) sprites.push_back(spritePixels(kSpriteSize, i));
        for (int i = 0; i < kClips; ++i) canvases.push_back(canvasPixels(kCanvasSize, i));
        // Sprites spread over the screen, scales 0.5 … 1.5, rotations over the whole turn.
        Random random(7);
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>(110 + (i % 5) * 280 + random.uniform(-30, 30));
            const float y = static_cast<float>(95 + (i / 5) * 185 + random.uniform(-25, 25));
            const float scale = 0.5f + static_cast<float>(i) / (kSprites - 1);
            const float rotation = static_cast<float>(i * 360.0 / kSprites + 7.3);
            placedSprites.push_back({i % kSpriteImages, x, y, scale, rotation});
        }
        // Two rows of five, overlapping each other and the screen's edges.
        for (int i = 0; i < kClips; ++i) {
            clipCentres.push_back({static_cast<float>(140 + (i % 5) * 264), static_cast<float>(i < 5 ? 210 : 540)});
        }
        // A wandering stroke: small steps, a slowly turning heading, bouncing off the margins.
        double x = 256, y = 256, heading = 0.3;
        for (int i = 0; i < kStamps; ++i) {
            heading += random.uniform(-0.35, 0.35);
            const double step = random.uniform(1.5, 3.0);
            x += std::cos(heading) * step, y += std::sin(heading) * step;
            if (x < 24 || x > kCanvasSize - 24) heading = kPi - heading, x = std::clamp(x, 24.0, kCanvasSize - 24.0);
            if (y < 24 || y > kCanvasSize - 24) heading = -heading, y = std::clamp(y, 24.0, kCanvasSize - 24.0);
            stampPath.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    static constexpr double kPi = 3.14159265358979323846;
};

const Assets& assets() {
    static const Assets instance;
    return instance;
}

RefPtr<engine::Texture2D> textureOf(const Pixels& pixels, int width, int height) {
    return engine::Texture2D::createWithData(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, true);
}

// ============================================================================================
// Our side
// ============================================================================================

// The screen scene: background, clipped canvases, sprites, drawn by the screen renderer.
class OurFrame {
public:
    OurFrame() {
        const Assets& a = assets();
        engine::Director::instance().setDesignResolution({kScreenWidth, kScreenHeight});
        background_ = textureOf(a.background, kScreenWidth, kScreenHeight);
        for (const Pixels& p : a.sprites) spriteTextures_.push_back(textureOf(p, kSpriteSize, kSpriteSize));
        stencil_ = textureOf(a.stencil, kCanvasSize, kCanvasSize);

        scene_ = engine::Scene::create();
        engine::Sprite* backdrop = engine::Sprite::createWithTexture(background_.get());
        backdrop->setPosition(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
        scene_->addChild(backdrop);
        for (int i = 0; i < kClips; ++i) {
            engine::RenderTexture* canvas = engine::RenderTexture::create(kCanvasSize, kCanvasSize);
            copyFlipped(a.canvases[i].data(), canvas->target().pixels(), kCanvasSize, kCanvasSize);
            engine::ClippingNode* clip = engine::ClippingNode::create(engine::Sprite::createWithTexture(stencil_.get()));
            clip->setAlphaThreshold(kClipThreshold);
            clip->setPosition(a.clipCentres[i]);
            clip->addChild(canvas);
            scene_->addChild(clip);
        }
        for (const PlacedSprite& s : a.placedSprites) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(spriteTextures_[s.image].get());
            sprite->setPosition(s.x, s.y);
            sprite->setScale(s.scale);
            sprite->setRotation(s.rotation);
            scene_->addChild(sprite);
        }
        engine::AutoreleasePool::instance().drain();
    }

    void render() { engine::ScreenRenderer::instance().renderScene(scene_.get()); }
    const std::uint32_t* pixels() const { return engine::ScreenRenderer::instance().framebuffer()->pixels(); }

private:
    RefPtr<engine::Texture2D> background_;
    std::vector<RefPtr<engine::Texture2D>> spriteTextures_;
    RefPtr<engine::Texture2D> stencil_;
    RefPtr<engine::Scene> scene_;
};

// The stamping canvas: a render texture and the two stamps (tinted pen nib, eraser).
class OurCanvas {
public:
    OurCanvas() {
        const Assets& a = assets();
        nibTexture_ = textureOf(a.nib, kNibSize, kNibSize);
        canvas_ = engine::RenderTexture::create(kCanvasSize, kCanvasSize);
        pen_ = engine::Sprite::createWithTexture(nibTexture_.get());
        pen_->setScale(kNibScale);
        pen_->setColor(kTint);
        eraser_ = engine::Sprite::createWithTexture(nibTexture_.get());
        eraser_->setScale(kNibScale);
        eraser_->setBlendFunc(engine::BlendFunc::erase());
        engine::AutoreleasePool::instance().drain();
        reset();
    }

    // The first canvas picture, upright.
    void reset() { copyFlipped(assets().canvases[0].data(), canvas_->target().pixels(), kCanvasSize, kCanvasSize); }

    void stamp(bool erase) {
        engine::Sprite* nib = erase ? eraser_.get() : pen_.get();
        canvas_->begin();
        for (const Vec2& p : assets().stampPath) {
            nib->setPosition(p);
            canvas_->visitNode(nib);
        }
        canvas_->end();
    }

    engine::Image* newImage() const { return canvas_->newImage(true); }
    const std::uint32_t* pixels() const { return canvas_->target().pixels(); }

private:
    RefPtr<engine::Texture2D> nibTexture_;
    RefPtr<engine::RenderTexture> canvas_;
    RefPtr<engine::Sprite> pen_;
    RefPtr<engine::Sprite> eraser_;
};

// ============================================================================================
// pixman's side
// ============================================================================================

pixman_format_code_t formatFor(int label) { return label == 0 ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8; }
const char* labelName(int label) { return label == 0 ? "a8b8g8r8" : "a8r8g8b8"; }

pixman_image_t* wrap(pixman_format_code_t format, const std::uint32_t* pixels, int width, int height) {
    // pixman only reads sources; the cast is its API's, not a write.
    return pixman_image_create_bits(format, width, height, const_cast<std::uint32_t*>(pixels), width * 4);
}

// Destination pixel (X, Y) of a top-first image of height `destHeight` is world point
// (X, destHeight − Y); the sprite's node-to-world map takes its content (y up) there; its texel
// (s, t) sits at content (s, textureHeight − t). pixman wants the whole chain destination → texel.
pixman_transform_t destToTexel(const engine::AffineTransform& m, int textureHeight, int destHeight) {
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
    const double H = destHeight, th = textureHeight;
    pixman_transform_t t;
    t.matrix[0][0] = pixman_double_to_fixed(ia);
    t.matrix[0][1] = pixman_double_to_fixed(-ic);
    t.matrix[0][2] = pixman_double_to_fixed(ic * H + itx);
    t.matrix[1][0] = pixman_double_to_fixed(-ib);
    t.matrix[1][1] = pixman_double_to_fixed(id);
    t.matrix[1][2] = pixman_double_to_fixed(th - id * H - ity);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return t;
}

class PixmanFrame {
public:
    explicit PixmanFrame(int label) {
        const pixman_format_code_t format = formatFor(label);
        const Assets& a = assets();
        screenPixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0u);
        screen_ = wrap(format, screenPixels_.data(), kScreenWidth, kScreenHeight);
        background_ = wrap(format, a.background.data(), kScreenWidth, kScreenHeight);
        for (const Pixels& p : a.sprites) {
            pixman_image_t* image = wrap(format, p.data(), kSpriteSize, kSpriteSize);
            pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            sprites_.push_back(image);
        }
        for (const Pixels& p : a.canvases) canvases_.push_back(wrap(format, p.data(), kCanvasSize, kCanvasSize));
        // The clip made once: the stencil's alpha thresholded as our clipping node does (alpha / 255 > t).
        const int cut = static_cast<int>(std::floor(kClipThreshold * 255.0f));
        maskBits_.resize(static_cast<std::size_t>(kCanvasSize) * kCanvasSize);
        for (std::size_t i = 0; i < maskBits_.size(); ++i) maskBits_[i] = static_cast<int>(channel(a.stencil[i], 3)) > cut ? 255 : 0;
        mask_ = pixman_image_create_bits(PIXMAN_a8, kCanvasSize, kCanvasSize, reinterpret_cast<std::uint32_t*>(maskBits_.data()),
                                         kCanvasSize);
        for (const Vec2& c : a.clipCentres) {
            clipOrigins_.push_back({static_cast<int>(c.x) - kCanvasSize / 2, kScreenHeight - static_cast<int>(c.y) - kCanvasSize / 2});
        }
        // Each sprite's transform and destination box, from the same node geometry our side draws.
        for (const PlacedSprite& s : a.placedSprites) {
            RefPtr<engine::Sprite> node = engine::Sprite::create();
            node->setContentSize({kSpriteSize, kSpriteSize});
            node->setPosition(s.x, s.y);
            node->setScale(s.scale);
            node->setRotation(s.rotation);
            const engine::AffineTransform m = node->nodeToParentTransform();
            Placement p;
            p.image = s.image;
            p.transform = destToTexel(m, kSpriteSize, kScreenHeight);
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            for (Vec2 corner : {Vec2{0, 0}, Vec2{kSpriteSize, 0}, Vec2{kSpriteSize, kSpriteSize}, Vec2{0, kSpriteSize}}) {
                const Vec2 w = m.apply(corner);
                minX = std::min<double>(minX, w.x), maxX = std::max<double>(maxX, w.x);
                minY = std::min<double>(minY, kScreenHeight - w.y), maxY = std::max<double>(maxY, kScreenHeight - w.y);
            }
            p.x = static_cast<int>(std::floor(minX)), p.y = static_cast<int>(std::floor(minY));
            p.width = static_cast<int>(std::ceil(maxX)) - p.x, p.height = static_cast<int>(std::ceil(maxY)) - p.y;
            placements_.push_back(p);
        }
        engine::AutoreleasePool::instance().drain();
    }
    ~PixmanFrame() {
        for (pixman_image_t* i : sprites_) pixman_image_unref(i);
        for (pixman_image_t* i : canvases_) pixman_image_unref(i);
        pixman_image_unref(mask_);
        pixman_image_unref(background_);
        pixman_image_unref(screen_);
    }
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    void render() {
        // Clear to opaque black, as the screen renderer does.
        pixman_fill(screenPixels_.data(), kScreenWidth, 32, 0, 0, kScreenWidth, kScreenHeight, 0xff000000u);
        pixman_image_composite32(PIXMAN_OP_OVER, background_, nullptr, screen_, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        for (std::size_t i = 0; i < canvases_.size(); ++i) {
            const auto [x, y] = clipOrigins_[i];
            pixman_image_composite32(PIXMAN_OP_OVER, canvases_[i], mask_, screen_, 0, 0, 0, 0, x, y, kCanvasSize, kCanvasSize);
        }
        // The sprite images are shared, so each draw sets its own transform, as a moving sprite would.
        // The destination box is the rotated sprite's bounding box; pixman clips it to the screen.
        for (const Placement& p : placements_) {
            pixman_image_set_transform(sprites_[p.image], &p.transform);
            pixman_image_composite32(PIXMAN_OP_OVER, sprites_[p.image], nullptr, screen_, p.x, p.y, 0, 0, p.x, p.y, p.width,
                                     p.height);
        }
    }
    const std::uint32_t* pixels() const { return screenPixels_.data(); }

private:
    struct Placement {
        int image;
        pixman_transform_t transform;
        int x, y, width, height;
    };
    Pixels screenPixels_;
    pixman_image_t* screen_;
    pixman_image_t* background_;
    std::vector<pixman_image_t*> sprites_;
    std::vector<pixman_image_t*> canvases_;
    std::vector<std::uint8_t> maskBits_;
    pixman_image_t* mask_;
    std::vector<std::pair<int, int>> clipOrigins_;
    std::vector<Placement> placements_;
};

class PixmanCanvas {
public:
    explicit PixmanCanvas(int label) : format_(formatFor(label)) {
        const Assets& a = assets();
        pixels_.assign(static_cast<std::size_t>(kCanvasSize) * kCanvasSize, 0u);
        canvas_ = wrap(format_, pixels_.data(), kCanvasSize, kCanvasSize);
        // The pen's tint is applied once to the nib image: pixman's masks multiply by one alpha
        // (or, with component alpha, also change the destination factor per channel), so they
        // cannot express our per-channel draw colour exactly. It spares pixman the per-pixel tint
        // our side pays on every stamp.
        pen_ = wrap(format_, a.nibTinted.data(), kNibSize, kNibSize);
        eraser_ = wrap(format_, a.nib.data(), kNibSize, kNibSize);
        pixman_image_set_filter(pen_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_filter(eraser_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Outside the nib pixman samples transparency (its default), where we clamp to the edge
        // texels; only the rims of stamps differ. Clamping in pixman too (PIXMAN_REPEAT_PAD) matches
        // us to a few levels but makes pixman slower, so its default is the peer.
        reset();
    }
    ~PixmanCanvas() {
        pixman_image_unref(pen_);
        pixman_image_unref(eraser_);
        pixman_image_unref(canvas_);
    }
    PixmanCanvas(const PixmanCanvas&) = delete;
    PixmanCanvas& operator=(const PixmanCanvas&) = delete;

    void reset() { std::copy(assets().canvases[0].begin(), assets().canvases[0].end(), pixels_.begin()); }

    // Each stamp: a scale transform about the stamp's centre and a composite over exactly the
    // pixels our rasteriser covers (those whose centres lie inside the stamp's square).
    void stamp(bool erase) {
        pixman_image_t* nib = erase ? eraser_ : pen_;
        const pixman_op_t op = erase ? PIXMAN_OP_OUT_REVERSE : PIXMAN_OP_OVER;
        const double scale = kNibScale, inverse = 1.0 / scale, half = kNibSize * 0.5 * scale, centre = kNibSize * 0.5;
        pixman_transform_t t{};
        t.matrix[0][0] = t.matrix[1][1] = pixman_double_to_fixed(inverse);
        t.matrix[2][2] = pixman_fixed_1;
        for (const Vec2& p : assets().stampPath) {
            const double x = p.x, y = kCanvasSize - double(p.y);  // y down
            t.matrix[0][2] = pixman_double_to_fixed(centre - x * inverse);
            t.matrix[1][2] = pixman_double_to_fixed(centre - y * inverse);
            pixman_image_set_transform(nib, &t);
            const int x0 = static_cast<int>(std::ceil(x - half - 0.5)), x1 = static_cast<int>(std::ceil(x + half - 0.5));
            const int y0 = static_cast<int>(std::ceil(y - half - 0.5)), y1 = static_cast<int>(std::ceil(y + half - 0.5));
            pixman_image_composite32(op, nib, nullptr, canvas_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        }
    }

    // What a pixman user does to hand out a copy of a picture: a new image and a SRC composite.
    // pixman's canvas already keeps rows top first, so no flip is needed.
    pixman_image_t* newImage(bool clear = true) const {
        pixman_image_t* image = clear ? pixman_image_create_bits(format_, kCanvasSize, kCanvasSize, nullptr, 0)
                                      : pixman_image_create_bits_no_clear(format_, kCanvasSize, kCanvasSize, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, canvas_, nullptr, image, 0, 0, 0, 0, 0, 0, kCanvasSize, kCanvasSize);
        return image;
    }
    // The same through a y-flip transform: what it would cost pixman to turn a bottom-first canvas
    // (like ours) upright.
    pixman_image_t* newFlippedImage() const {
        pixman_image_t* image = pixman_image_create_bits(format_, kCanvasSize, kCanvasSize, nullptr, 0);
        pixman_transform_t flip;
        pixman_transform_init_identity(&flip);
        flip.matrix[1][1] = -pixman_fixed_1;
        flip.matrix[1][2] = pixman_int_to_fixed(kCanvasSize);
        pixman_image_set_transform(canvas_, &flip);
        pixman_image_composite32(PIXMAN_OP_SRC, canvas_, nullptr, image, 0, 0, 0, 0, 0, 0, kCanvasSize, kCanvasSize);
        pixman_image_set_transform(canvas_, nullptr);
        return image;
    }
    const std::uint32_t* pixels() const { return pixels_.data(); }

private:
    pixman_format_code_t format_;
    Pixels pixels_;
    pixman_image_t* canvas_;
    pixman_image_t* pen_;
    pixman_image_t* eraser_;
};

// ============================================================================================
// Agreement: both sides' pictures compared before anything is timed
// ============================================================================================

// `ours` bottom row first, `theirs` top row first.
std::string agreement(const std::uint32_t* ours, const std::uint32_t* theirs, int width, int height, bool oursBottomFirst) {
    const int tolerance = 3;
    std::size_t within = 0, total = static_cast<std::size_t>(width) * height;
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = ours + static_cast<std::size_t>(oursBottomFirst ? height - 1 - y : y) * width;
        const std::uint32_t* b = theirs + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            int diff = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(static_cast<int>(channel(a[x], c)) - static_cast<int>(channel(b[x], c)));
                diff = std::max(diff, d);
                sum += d;
            }
            within += diff <= tolerance;
            worst = std::max(worst, diff);
        }
    }
    char text[160];
    std::snprintf(text, sizeof text, "%.3f%% of pixels within %d levels, mean difference %.4f, largest %d",
                  100.0 * within / total, tolerance, sum / (4.0 * total), worst);
    return text;
}

// With QZ_BENCH_DUMP=<folder>, the compared pictures are also written there as PNGs (premultiplied,
// rows top first) for a look by eye.
void dump(const std::string& name, const std::uint32_t* pixels, int width, int height, bool bottomFirst) {
    const char* folder = std::getenv("QZ_BENCH_DUMP");
    if (!folder || !*folder) return;
    Pixels rows(pixels, pixels + static_cast<std::size_t>(width) * height);
    if (bottomFirst) copyFlipped(pixels, rows.data(), width, height);
    engine::Image* image = new engine::Image();
    image->initWithRawData(reinterpret_cast<const std::uint8_t*>(rows.data()), width, height, true);
    image->saveToFile(std::string(folder) + "/" + name + ".png");
    image->release();
}

void recordAgreement() {
    for (int label = 0; label < 2; ++label) {
        const std::string suffix = std::string(" (pixman ") + labelName(label) + ")";
        {
            OurFrame ours;
            PixmanFrame theirs(label);
            ours.render();
            theirs.render();
            benchmark::AddCustomContext("agreement frame" + suffix,
                                        agreement(ours.pixels(), theirs.pixels(), kScreenWidth, kScreenHeight, true));
            if (label == 0) dump("frame_qzdraw", ours.pixels(), kScreenWidth, kScreenHeight, true);
            dump(std::string("frame_pixman_") + labelName(label), theirs.pixels(), kScreenWidth, kScreenHeight, false);
        }
        OurCanvas ours;
        PixmanCanvas theirs(label);
        for (bool erase : {false, true}) {
            const std::string workload = erase ? "erase" : "stamp";
            ours.reset(), theirs.reset();
            ours.stamp(erase), theirs.stamp(erase);
            benchmark::AddCustomContext("agreement " + workload + suffix,
                                        agreement(ours.pixels(), theirs.pixels(), kCanvasSize, kCanvasSize, true));
            if (label == 0) dump(workload + "_qzdraw", ours.pixels(), kCanvasSize, kCanvasSize, true);
            dump(workload + "_pixman_" + labelName(label), theirs.pixels(), kCanvasSize, kCanvasSize, false);
        }
        ours.reset(), theirs.reset();
        engine::Image* image = ours.newImage();
        pixman_image_t* copy = theirs.newImage();
        benchmark::AddCustomContext("agreement readback" + suffix,
                                    agreement(reinterpret_cast<const std::uint32_t*>(image->data()), pixman_image_get_data(copy),
                                              kCanvasSize, kCanvasSize, false));
        image->release();
        pixman_image_unref(copy);
    }
}

// ============================================================================================
// Benchmarks
// ============================================================================================

void framesPerSecond(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Every frame drawn in full, on `threads` threads (the screen splits it into row bands).
void frameOurs(benchmark::State& state, int threads) {
    OurFrame frame;
    engine::ScreenRenderer::instance().setPartialRedraw(false);
    engine::ScreenRenderer::instance().setRenderThreads(threads);
    for (auto _ : state) {
        frame.render();
        benchmark::DoNotOptimize(frame.pixels());
        benchmark::ClobberMemory();
    }
    framesPerSecond(state);
}

// The same scene again and again, drawn only where it changed: the visit and the comparison of
// the draw lists, which find nothing to draw.
void frameStillOurs(benchmark::State& state) {
    OurFrame frame;
    engine::ScreenRenderer::instance().setPartialRedraw(true);
    engine::ScreenRenderer::instance().setRenderThreads(1);
    frame.render();
    for (auto _ : state) {
        frame.render();
        benchmark::DoNotOptimize(frame.pixels());
        benchmark::ClobberMemory();
    }
    framesPerSecond(state);
}

void framePixman(benchmark::State& state, int label) {
    PixmanFrame frame(label);
    for (auto _ : state) {
        frame.render();
        benchmark::DoNotOptimize(frame.pixels());
        benchmark::ClobberMemory();
    }
    framesPerSecond(state);
}

// The canvas is put back to its picture (untimed) before every run of the 10,000 stamps.
template <typename Canvas>
void stampRuns(benchmark::State& state, Canvas& canvas, bool erase) {
    for (auto _ : state) {
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
        canvas.stamp(erase);
        benchmark::DoNotOptimize(canvas.pixels());
        benchmark::ClobberMemory();
    }
    state.counters["stamps/s"] = benchmark::Counter(kStamps, benchmark::Counter::kIsIterationInvariantRate);
}

void stampOurs(benchmark::State& state) {
    OurCanvas canvas;
    stampRuns(state, canvas, false);
}
void stampPixman(benchmark::State& state, int label) {
    PixmanCanvas canvas(label);
    stampRuns(state, canvas, false);
}
void eraseOurs(benchmark::State& state) {
    OurCanvas canvas;
    stampRuns(state, canvas, true);
}
void erasePixman(benchmark::State& state, int label) {
    PixmanCanvas canvas(label);
    stampRuns(state, canvas, true);
}

void readbackOurs(benchmark::State& state) {
    OurCanvas canvas;
    for (auto _ : state) {
        engine::Image* image = canvas.newImage();
        benchmark::DoNotOptimize(image->data());
        image->release();
    }
}
void readbackPixman(benchmark::State& state, int label) {
    PixmanCanvas canvas(label);
    for (auto _ : state) {
        pixman_image_t* image = canvas.newImage();
        benchmark::DoNotOptimize(pixman_image_get_data(image));
        pixman_image_unref(image);
    }
}
// A new image whose memory pixman does not zero first: the peer of our read-back, which fills
// its new image once.
void readbackNoClearPixman(benchmark::State& state, int label) {
    PixmanCanvas canvas(label);
    for (auto _ : state) {
        pixman_image_t* image = canvas.newImage(false);
        benchmark::DoNotOptimize(pixman_image_get_data(image));
        pixman_image_unref(image);
    }
}
void readbackFlipPixman(benchmark::State& state, int label) {
    PixmanCanvas canvas(label);
    for (auto _ : state) {
        pixman_image_t* image = canvas.newFlippedImage();
        benchmark::DoNotOptimize(pixman_image_get_data(image));
        pixman_image_unref(image);
    }
}

// Names are workload/side[/label]; bench/run-render pairs them into the ratio table.
void registerAll() {
    auto common = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    auto pixman = [&](const char* name, void (*fn)(benchmark::State&, int)) {
        for (int label = 0; label < 2; ++label) {
            common(benchmark::RegisterBenchmark((std::string(name) + "/pixman_" + labelName(label)).c_str(), fn, label));
        }
    };
    common(benchmark::RegisterBenchmark("frame/qzdraw", frameOurs, 1));
    common(benchmark::RegisterBenchmark("frame_bands/qzdraw", frameOurs, 4));
    common(benchmark::RegisterBenchmark("frame_still/qzdraw", frameStillOurs));
    pixman("frame", framePixman);
    common(benchmark::RegisterBenchmark("stamp/qzdraw", stampOurs));
    pixman("stamp", stampPixman);
    common(benchmark::RegisterBenchmark("erase/qzdraw", eraseOurs));
    pixman("erase", erasePixman);
    common(benchmark::RegisterBenchmark("readback/qzdraw", readbackOurs));
    pixman("readback", readbackPixman);
    pixman("readback_noclear", readbackNoClearPixman);
    pixman("readback_flip", readbackFlipPixman);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    recordAgreement();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
