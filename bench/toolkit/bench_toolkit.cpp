// bench_toolkit: what the scene toolkit and the carousel cost per frame, on one thread.
//
//   carousel/N          one CircleMenu::update of a ring of N entries coasting at a steady 42 points
//                       per frame (friction 1): speed, wrap-around, scales and the depth order;
//   subImageToRender    a 512 x 512 image copied into a 512 x 512 render texture, 512 row uploads;
//   leftWhiteTex        the same texture rebuilt from the image, keeping only opaque white, for a
//                       line drawing (noise:0) and for scattered dark pixels (noise:1);
//   leftWhiteTex_read   the same with no image given, so the texture is read back first (the
//                       texture is put back untimed before each run, so every run sees the same
//                       pixels);
//   memcpy              the same 1 MiB copied with one memcpy: the floor the copies are held to.
//
// Before timing, the copies are checked against the image byte for byte, so a copy that silently
// wrote nothing or the wrong rows cannot look fast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "game/widgets/CircleMenu.h"

namespace {

using engine::RefPtr;

constexpr int kCanvas = 512;
constexpr std::size_t kBytes = static_cast<std::size_t>(kCanvas) * kCanvas * 4;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// ============================================================================================
// Pixels
// ============================================================================================

// Opaque white paper with dark pixels: either a line drawing (rings and diagonal strokes 3 pixels
// wide, long runs of white as in the game's pictures) or, as a worst case for any per-pixel
// branch, one pixel in five scattered at random.
enum Pattern { kLines = 0, kNoise = 1 };

std::vector<std::uint32_t> paperPixels(Pattern pattern) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kCanvas) * kCanvas, kWhite);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x) {
            bool dark;
            if (pattern == kNoise) {
                seed = seed * 1664525u + 1013904223u;
                dark = (seed >> 24) < 51;
            } else {
                const float dx = static_cast<float>(x - kCanvas / 2),
                            dy = static_cast<float>(y - kCanvas / 2);
                dark = std::fmod(std::sqrt(dx * dx + dy * dy), 40.0f) < 3 || (x + y) % 97 < 3;
            }
            if (dark) pixels[static_cast<std::size_t>(y) * kCanvas + x] = 0xFF202020u;
        }
    }
    return pixels;
}

RefPtr<engine::Image> paperImage(Pattern pattern) {
    const std::vector<std::uint32_t> pixels = paperPixels(pattern);
    auto* image = new engine::Image();
    image->initWithRawData(reinterpret_cast<const std::uint8_t*>(pixels.data()), kCanvas, kCanvas, false);
    RefPtr<engine::Image> held(image);
    image->release();
    return held;
}

std::uint32_t imagePixel(const engine::Image& image, int x, int row) {
    std::uint32_t pixel;
    std::memcpy(&pixel, image.data() + (static_cast<std::size_t>(row) * kCanvas + x) * 4, 4);
    return pixel;
}

engine::Texture2D& textureOf(engine::RenderTexture* canvas) { return *canvas->sprite()->texture(); }

// Texture memory row r is the canvas's row r from the bottom, which is image row 511 - r.
bool copiesAgree(engine::Image& image, engine::RenderTexture* canvas) {
    engine::Texture2D& texture = textureOf(canvas);
    VkHelper::subImageToRender(&image, 0, 0, canvas, kCanvas, kCanvas);
    for (int r = 0; r < kCanvas; ++r) {
        if (std::memcmp(texture.texels() + static_cast<std::size_t>(r) * kCanvas,
                        image.data() + static_cast<std::size_t>(kCanvas - 1 - r) * kCanvas * 4,
                        kCanvas * 4) != 0) {
            std::fprintf(stderr, "subImageToRender: texture row %d differs from the image\n", r);
            return false;
        }
    }
    for (engine::Image* source : {&image, static_cast<engine::Image*>(nullptr)}) {
        VkHelper::subImageToRender(&image, 0, 0, canvas, kCanvas, kCanvas);
        VkHelper::leftWhiteTex(canvas, source);
        for (int r = 0; r < kCanvas; ++r) {
            for (int x = 0; x < kCanvas; ++x) {
                const std::uint32_t in = imagePixel(image, x, kCanvas - 1 - r);
                const std::uint32_t out = texture.texels()[static_cast<std::size_t>(r) * kCanvas + x];
                if (out != (in == kWhite ? kWhite : 0u)) {
                    std::fprintf(stderr, "leftWhiteTex%s: texel (%d, %d) is %08x for %08x\n",
                                 source ? "" : " (read back)", x, r, out, in);
                    return false;
                }
            }
        }
    }
    return true;
}

struct Canvas {
    explicit Canvas(Pattern pattern)
        : image(paperImage(pattern)), canvas(engine::RenderTexture::create(kCanvas, kCanvas)) {}
    RefPtr<engine::Image> image;
    RefPtr<engine::RenderTexture> canvas;
};

void BM_SubImageToRender(benchmark::State& state) {
    Canvas c(kLines);
    for (auto _ : state) {
        VkHelper::subImageToRender(c.image.get(), 0, 0, c.canvas.get(), kCanvas, kCanvas);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_LeftWhiteTex(benchmark::State& state) {
    Canvas c(static_cast<Pattern>(state.range(0)));
    for (auto _ : state) {
        VkHelper::leftWhiteTex(c.canvas.get(), c.image.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_LeftWhiteTexReadBack(benchmark::State& state) {
    Canvas c(static_cast<Pattern>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        VkHelper::subImageToRender(c.image.get(), 0, 0, c.canvas.get(), kCanvas, kCanvas);
        state.ResumeTiming();
        VkHelper::leftWhiteTex(c.canvas.get(), nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<std::uint32_t> source = paperPixels(kLines);
    std::vector<std::uint32_t> destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

// ============================================================================================
// Carousel
// ============================================================================================

void BM_CarouselUpdate(benchmark::State& state) {
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.runWithScene(engine::Scene::create());
    director.runFrames(1);

    std::vector<engine::Node*> entries;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* entry = engine::Node::create();
        entry->setContentSize({450, 300});
        entry->setAnchorPoint({0.5f, 0.5f});
        entry->setTag(i + 1);
        entries.push_back(entry);
    }
    CircleMenu* menu = CircleMenu::create(entries, {1134, 500});
    director.runningScene()->addChild(menu);
    menu->friction = 1;  // keeps coasting: every frame places and orders the whole ring
    director.runFrames(1);

    // A real flick: 20 points in one frame gives 42 points per frame.
    const engine::Vec2 down{567, 250};
    director.eventDispatcher().dispatchTouches(engine::TouchPhase::Began, {{1, down}});
    director.runFrames(1);
    director.eventDispatcher().dispatchTouches(engine::TouchPhase::Moved, {{1, down + engine::Vec2{20, 0}}});
    director.runFrames(1);
    director.eventDispatcher().dispatchTouches(engine::TouchPhase::Ended, {{1, down + engine::Vec2{20, 0}}});

    const float dt = static_cast<float>(engine::Director::kFrameInterval);
    for (auto _ : state) {
        menu->update(dt);
        benchmark::ClobberMemory();
    }
    if (std::fabs(menu->speed - 42) > 1e-3f || menu->autoMoving)
        state.SkipWithError("the ring stopped coasting");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director.reset();
}

}  // namespace

BENCHMARK(BM_CarouselUpdate)->Name("carousel")->Arg(5)->Arg(40);
BENCHMARK(BM_SubImageToRender)->Name("subImageToRender");
BENCHMARK(BM_LeftWhiteTex)->Name("leftWhiteTex")->ArgName("noise")->Arg(kLines)->Arg(kNoise);
BENCHMARK(BM_LeftWhiteTexReadBack)->Name("leftWhiteTex_read")->ArgName("noise")->Arg(kLines)->Arg(kNoise);
BENCHMARK(BM_Memcpy)->Name("memcpy");

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (Pattern pattern : {kLines, kNoise}) {
        Canvas c(pattern);
        if (!copiesAgree(*c.image, c.canvas.get())) return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
