// bench_colouring: what a tap costs in the colouring scene, and what the scene's region masks cost
// at set-up, on the benchmark's 30-region picture (ThirtyRegionPicture.h) in the real
// FillColorScene on the real director, with the generated pack for everything else.
//
//   tap/top          a tap on the top region of the stack: one box test, one mask read, the fill
//                    (the sprite's colour, the completion check, the next random pot), and the
//                    autorelease pool drained as the next frame would
//   tap/bottom       a tap on region 1 where the boxes of regions 2, 7 and 8 also lie and their
//                    corners are transparent: all 30 box tests, 4 mask reads, the fill
//   tap/miss         a tap between four discs: 30 box tests, 4 mask reads, nothing filled
//   checkfill/bottom the scene's own part of tap/bottom: FillColorScene::checkFill called directly,
//                    without the two touch events' dispatch through the scene graph
//   floodfill        the peer: what a bitmap colouring game does for the tap/bottom tap, a scanline
//                    flood fill of region 1's visible area on the 720 x 680 picture
//   masks/readback   initFill2: the 30 region render textures read back into mask images
//   masks/memcpy     the same bytes (30 x 150 x 150 x 4) copied with one memcpy: the floor
//   masks/setup      the whole set-up of the scene (FillColorScene::create, which draws the masks,
//                    then initFill2), textures already cached as on a second visit
//
// Taps go through the event dispatcher as the finger's would. Before anything is timed, every
// tap is checked to fill the region it should (and the miss nothing), and the flood fill to cover
// exactly the pixels of region 1 that the picture shows, so a fast wrong answer cannot pass.
// Sound is off: starting an effect is the audio device's work, not the tap's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ThirtyRegionPicture.h"
#include "game/colouring/FillColorScene.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/Image.h"

#ifndef QZ_PACK_DIR
#error "QZ_PACK_DIR must name the generated content pack"
#endif

namespace {

using colouringbench::ThirtyRegionPicture;
using engine::Vec2;

// Where the taps land, relative to the picture's centre (see ThirtyRegionPicture.h).
const Vec2 kTop{275, -240};      // the centre of region 30
const Vec2 kBottom{-228, 192};   // region 1, in the transparent corners of regions 2, 7 and 8
const Vec2 kMiss{-220, 180};     // between regions 1, 2, 7 and 8

const ThirtyRegionPicture& picture() {
    static const ThirtyRegionPicture shared;
    return shared;
}

// ============================================================================================
// The engine, the files and the scene
// ============================================================================================

struct Environment {
    std::string folder;

    Environment() {
        folder = (std::filesystem::temp_directory_path() / ("qz-bench-colouring-" + std::to_string(getpid())))
                     .string() + "/";
        engine::setLogToStderr(false);
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetsRoot(std::string(QZ_PACK_DIR) + "/");
        files.setWritablePath(folder + "writable/");
        files.setSearchPaths({folder + "pictures/"});
        engine::SettingsStore::instance().open(folder + "writable/settings.json");
        engine::Audio::setCurrent(std::make_unique<engine::SilentAudio>());
        VkHelper::switchMusic(false);
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        QzGlobal::getInstance()->fillId = colouringbench::kPicture;
    }
    ~Environment() {
        engine::Director::instance().reset();
        std::filesystem::remove_all(folder);
    }
    bool ready() const { return picture().write(folder + "pictures/"); }
};

// The scene running and ready for taps.
FillColorScene* runScene() {
    engine::Director& director = engine::Director::instance();
    director.reset();
    FillColorScene* scene = FillColorScene::create();
    if (!scene) return nullptr;
    director.runWithScene(scene);
    director.runFor(0.2);  // the masks are read 0.1 s after set-up
    return scene->ready && scene->regionCount == colouringbench::kRegions ? scene : nullptr;
}

Vec2 onScreen(const FillColorScene* scene, Vec2 point) { return scene->homePos + point; }

void tap(Vec2 at) {
    engine::EventDispatcher& dispatcher = engine::Director::instance().eventDispatcher();
    dispatcher.dispatchTouches(engine::TouchPhase::Began, {{1, at}});
    dispatcher.dispatchTouches(engine::TouchPhase::Ended, {{1, at}});
}

// ============================================================================================
// Taps, and the flood fill they are compared to
// ============================================================================================

// The region the tap coloured (0: none), found by the colours that changed.
int regionFilledBy(FillColorScene* scene, Vec2 point) {
    for (engine::Color3B& colour : scene->colors) colour = engine::Color3B::white();
    scene->fillColor = {1, 2, 3};
    tap(onScreen(scene, point));
    int filled = 0;
    for (std::size_t i = 0; i < scene->colors.size(); ++i) {
        if (scene->colors[i] == engine::Color3B::white()) continue;
        if (filled) return -1;  // more than one
        filled = static_cast<int>(i) + 1;
    }
    return filled;
}

bool tapsAgree() {
    FillColorScene* scene = runScene();
    if (!scene) {
        std::fprintf(stderr, "bench_colouring: the 30-region picture did not come up in the colouring scene\n");
        return false;
    }
    const struct {
        const char* what;
        Vec2 point;
        int region;
    } checks[] = {{"top", kTop, 30}, {"bottom", kBottom, 1}, {"miss", kMiss, 0}};
    for (const auto& check : checks) {
        const int filled = regionFilledBy(scene, check.point);
        std::fprintf(stderr, "tap/%s fills region %d (expected %d)\n", check.what, filled, check.region);
        if (filled != check.region || picture().regionAt(check.point) != check.region) return false;
    }
    return true;
}

// `dispatched`: through the two touch events, as the finger's tap; else checkFill alone.
void BM_Tap(benchmark::State& state, Vec2 point, bool dispatched) {
    FillColorScene* scene = runScene();
    if (!scene) {
        state.SkipWithError("no scene");
        return;
    }
    const Vec2 at = onScreen(scene, point);
    for (auto _ : state) {
        if (dispatched) {
            tap(at);
        } else {
            scene->checkFill(at);
        }
        // What the frame after the tap does anyway: free the actions the new pot's swell left.
        engine::AutoreleasePool::instance().drain();
        benchmark::ClobberMemory();
    }
    engine::Director::instance().reset();
}

// Replaces the 4-connected area of `from` around (column, row) with `to`, one horizontal span at
// a time: the usual scanline fill.
int floodFill(std::vector<std::uint32_t>& pixels, int column, int row, std::uint32_t from, std::uint32_t to) {
    const int w = colouringbench::kCanvasWidth, h = colouringbench::kCanvasHeight;
    auto at = [&](int x, int y) -> std::uint32_t& { return pixels[static_cast<std::size_t>(y) * w + x]; };
    if (from == to || at(column, row) != from) return 0;
    int filled = 0;
    std::vector<std::pair<int, int>> seeds{{column, row}};
    while (!seeds.empty()) {
        auto [x, y] = seeds.back();
        seeds.pop_back();
        if (at(x, y) != from) continue;
        int left = x, right = x;
        while (left > 0 && at(left - 1, y) == from) --left;
        while (right < w - 1 && at(right + 1, y) == from) ++right;
        for (int i = left; i <= right; ++i) at(i, y) = to;
        filled += right - left + 1;
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = at(i, ny) == from;
                if (open && !inRun) seeds.push_back({i, ny});
                inRun = open;
            }
        }
    }
    return filled;
}

constexpr std::uint32_t kRed = 0xFF0000FFu;

bool floodFillAgrees() {
    std::vector<std::uint32_t> pixels = picture().bitmap();
    const int filled = floodFill(pixels, ThirtyRegionPicture::column(kBottom), ThirtyRegionPicture::row(kBottom),
                                 ThirtyRegionPicture::kWhite, kRed);
    // Every red pixel shows region 1, and every white pixel of region 1 turned red.
    int wrong = 0;
    const std::vector<std::uint32_t>& before = picture().bitmap();
    for (int row = 0; row < colouringbench::kCanvasHeight; ++row) {
        for (int column = 0; column < colouringbench::kCanvasWidth; ++column) {
            const std::size_t p = static_cast<std::size_t>(row) * colouringbench::kCanvasWidth + column;
            const Vec2 centre{column + 0.5f - colouringbench::kCanvasWidth / 2.0f,
                              colouringbench::kCanvasHeight / 2.0f - (row + 0.5f)};
            const bool regionOne = picture().regionAt(centre) == 1 && before[p] == ThirtyRegionPicture::kWhite;
            wrong += regionOne != (pixels[p] == kRed);
        }
    }
    std::fprintf(stderr, "floodfill covers %d pixels, %d of them wrong or missed\n", filled, wrong);
    return filled > 0 && wrong == 0;
}

void BM_FloodFill(benchmark::State& state) {
    std::vector<std::uint32_t> pixels = picture().bitmap();
    const int column = ThirtyRegionPicture::column(kBottom), row = ThirtyRegionPicture::row(kBottom);
    // Red and back to white in turn: every run fills the same area from the same state.
    std::uint32_t from = ThirtyRegionPicture::kWhite, to = kRed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floodFill(pixels, column, row, from, to));
        std::swap(from, to);
        benchmark::ClobberMemory();
    }
}

// ============================================================================================
// Masks at set-up
// ============================================================================================

void BM_MaskReadBack(benchmark::State& state) {
    engine::Director::instance().reset();
    for (auto _ : state) {
        state.PauseTiming();
        engine::RefPtr<FillColorScene> scene(FillColorScene::create());
        state.ResumeTiming();
        scene->initFill2();
        state.PauseTiming();
        if (scene->regionImages.size() != colouringbench::kRegions) state.SkipWithError("masks missing");
        scene.reset();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
}

void BM_MaskMemcpy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(colouringbench::kRegions) * 150 * 150 * 4;
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void BM_SceneSetUp(benchmark::State& state) {
    engine::Director::instance().reset();
    for (auto _ : state) {
        engine::RefPtr<FillColorScene> scene(FillColorScene::create());
        scene->initFill2();
        state.PauseTiming();
        scene.reset();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Tap, top, kTop, true)->Name("tap/top");
BENCHMARK_CAPTURE(BM_Tap, bottom, kBottom, true)->Name("tap/bottom");
BENCHMARK_CAPTURE(BM_Tap, miss, kMiss, true)->Name("tap/miss");
BENCHMARK_CAPTURE(BM_Tap, checkfill, kBottom, false)->Name("checkfill/bottom");
BENCHMARK(BM_FloodFill)->Name("floodfill");
BENCHMARK(BM_MaskReadBack)->Name("masks/readback")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskMemcpy)->Name("masks/memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneSetUp)->Name("masks/setup")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Environment environment;
    if (!environment.ready()) {
        std::fprintf(stderr, "bench_colouring: cannot write the 30-region picture under %s\n",
                     environment.folder.c_str());
        return 1;
    }
    if (!tapsAgree() || !floodFillAgrees()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
