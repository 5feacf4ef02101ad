// bench_stepengine: what the guided-drawing step engine costs on its heaviest paths, on one thread,
// through the real DrawStep on the real director.
//
//   segment         one smoothed curve of 100 stamps into a 512 x 512 stroke layer: the Bézier
//                   samples and stampCurve (the nib, 100 visits, each rasterised into the layer),
//                   every stamp over opaque artwork. Goal: under 0.5 ms.
//   coverage        checkPicFinish of a 512 x 512 piece: the stroke layer read back into an image
//                   and compared pixel by pixel with the piece's reference snapshot.
//   read2x          the floor it is held to: the stroke layer's 1 MiB of texels read twice (once
//                   for the read-back, once for the comparison), summed as 64-bit words.
//   finale/N        the composition behind the frozen view for pack picture N, every piece's
//                   stroke layer fully painted: stage 1 takes the pieces off stage and merges the
//                   strokes into the guides, stage 2 turns the guides back into the piece
//                   textures, stage 3 writes the pieces by rows into the page. The game runs the
//                   stages 0.1 s apart; the counters give each stage's share of a 16.7 ms frame.
//                   Picture 1 has the largest page (1024 x 512), picture 9 the largest squares.
//
// The pictures come from the content pack of the build tree (or $QZ_PACK_DIR); the 512 x 512
// piece is written into a temporary folder searched before it. Before timing, the coverage of a
// half-painted piece is checked against a count made here, so a check that compared nothing
// cannot look fast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/QzGlobal.h"
#include "game/core/QzMath.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/silent/SilentAudio.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/stepengine/DrawStep.h"
#include "game/stepengine/IDrawStepOwner.h"

namespace {

namespace fs = std::filesystem;
using engine::RefPtr;
using engine::Vec2;

constexpr int kSide = 512;
constexpr int kBigPicture = 99;
constexpr const char* kBigPiece = "pic_big";
constexpr double kStepChange = 2.7;
constexpr double kFrameMicros = 1e6 / 60.0;

// The owner the engine calls back: the scene node, nothing else.
class QuietOwner : public IDrawStepOwner {
public:
    explicit QuietOwner(engine::Node* scene) : scene_(scene) {}
    engine::Node* hostNode() override { return scene_; }
    void updateStepCtl(int) override {}
    void changePen() override {}
    void showConfirmBtn(int) override {}
    void preparePlayUI() override {}
    void showActPanel(bool) override {}

private:
    engine::Node* scene_;
};

// The engine's world: the pack as assets, a temporary folder searched first and written to.
struct World {
    World() {
        const char* packEnv = std::getenv("QZ_PACK_DIR");
        const std::string pack = packEnv ? std::string(packEnv) + "/" : packBesideBinary();
        char pattern[] = "/tmp/qz-bench-step-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
        fs::create_directories(dir + "writable");
        engine::setLogToStderr(false);
        files.setAssetsRoot(pack);
        files.setSearchPaths({dir + "assets/"});
        files.setWritablePath(dir + "writable/");
        engine::SettingsStore::instance().open(dir + "writable/settings.json");
        engine::Audio::setCurrent(std::make_unique<engine::SilentAudio>());
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().runFrames(1);
        owner = std::make_unique<QuietOwner>(scene);
        writeBigPicture();
    }
    ~World() { fs::remove_all(dir); }

    static std::string packBesideBinary() {
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        return (exe.parent_path().parent_path().parent_path() / "content" / "pack").string() + "/";
    }
    void put(const std::string& relative, const std::string& text) const {
        const fs::path path = dir + "assets/" + relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // One 512 x 512 piece drawn in one step: opaque everywhere, white with dark rings and
    // stripes, as the pictures' artwork is.
    void writeBigPicture() const {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float r =
                    std::hypot(static_cast<float>(x - kSide / 2), static_cast<float>(y - kSide / 2));
                const bool dark = std::fmod(r, 40.0f) < 4.0f || (x + y) % 64 < 6;
                const std::uint8_t v = dark ? 40 : 255;
                rgba.insert(rgba.end(), {v, v, v, 255});
            }
        }
        engine::Image page;
        page.initWithRawData(rgba.data(), kSide, kSide, false);
        const std::string name = "spine" + std::to_string(kBigPicture);
        fs::create_directories(dir + "assets/boss");
        page.saveToFile(dir + "assets/boss/" + name + ".png");
        put("boss/" + name + "_atlas.json", R"({"picCount":1,"pics":[{"name":"pic_big","x":0,"y":0,)"
                                            R"("width":512,"height":512,"rotate":0}]})");
        put("spine_skin/skin_" + name + ".json",
            R"({"steps":[["pic_big"]],"percent":[50],"acts":["a"],"haseye":0})");
    }
    // Picture n set up for drawing as the scene does, run until its first step is open.
    std::unique_ptr<DrawStep> open(int n) {
        const std::string name = "spine" + std::to_string(n);
        for (const char* suffix : {".json", ".atlas", ".png"})
            VkHelper::copyFile(name + suffix, "boss/" + name + suffix);
        QzGlobal::getInstance()->followId = n;
        auto step = std::make_unique<DrawStep>();
        step->setRootNode(owner.get());
        step->prepareNodes();
        engine::Director::instance().runFor(kStepChange);
        return step;
    }
    void close(std::unique_ptr<DrawStep>& step) {
        if (step->particles) step->particles->removeFromParent();
        step->rootContainer->removeFromParent();
        step.reset();
        engine::Director::instance().runFrames(1);
        engine::TextureCache::instance().removeAllTextures();
    }

    engine::FileUtils& files = engine::FileUtils::instance();
    std::string dir;
    engine::Scene* scene = nullptr;
    std::unique_ptr<QuietOwner> owner;
};

World& world() {
    static World w;
    return w;
}

void BM_Segment(benchmark::State& state) {
    std::unique_ptr<DrawStep> step = world().open(kBigPicture);
    // A curve across the square that stays inside it.
    const std::vector<Vec2> controls = {{24, 24}, {140, 500}, {380, 12}, {488, 488}};
    for (auto _ : state) {
        std::vector<Vec2> dabs(100);
        QzMath::ComputeBezier(controls.data(), 100, dabs.data());
        step->stampCurve(kBigPiece, dabs);
        benchmark::ClobberMemory();
    }
    state.counters["stamps"] = 100;
    world().close(step);
}

// Half the square painted: the comparison sees both painted and bare pixels.
void paintHalf(DrawStep& step) {
    engine::RenderTexture* strokes = step.strokeRTs.at(kBigPiece);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kSide) * 4, 0);
    for (int x = 0; x < kSide / 2; ++x) std::memcpy(&row[x * 4], "\xff\x00\xff\xff", 4);
    for (int y = 0; y < kSide; ++y) strokes->sprite()->texture()->updateWithData(row.data(), 0, y, kSide, 1);
}

// The coverage of the half-painted square counted here, straight from the snapshot.
float expectedHalfCoverage(const DrawStep& step) {
    const engine::Image* reference = step.guideImages.at(kBigPiece).get();
    long counted = 0, painted = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const engine::Color4B c = reference->pixelAt(x, y);
            if (c.a == 0 || (c.r == 255 && c.g == 255 && c.b == 255)) continue;
            ++counted;
            painted += x < kSide / 2;
        }
    }
    return static_cast<float>(painted) / static_cast<float>(counted);
}

void BM_Coverage(benchmark::State& state) {
    std::unique_ptr<DrawStep> step = world().open(kBigPicture);
    paintHalf(*step);
    const float expected = expectedHalfCoverage(*step);
    const float measured = step->checkPicFinish(kBigPiece);
    if (std::fabs(measured - expected) > 1e-6f) {
        state.SkipWithError("the coverage check disagrees with the count");
        world().close(step);
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(step->checkPicFinish(kBigPiece));
    state.counters["coverage"] = measured;
    world().close(step);
}

void BM_ReadTwice(benchmark::State& state) {
    std::unique_ptr<DrawStep> step = world().open(kBigPicture);
    paintHalf(*step);
    const engine::Texture2D* texels = step->strokeRTs.at(kBigPiece)->sprite()->texture();
    const std::size_t words = static_cast<std::size_t>(kSide) * kSide / 2;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const auto* data = reinterpret_cast<const std::uint64_t*>(texels->data());
            for (std::size_t i = 0; i < words; ++i) sum += data[i];
            benchmark::DoNotOptimize(sum);
        }
    }
    world().close(step);
}

// Every step shown and left as the child would, every stroke layer painted all over, then the
// finale started; the three composition stages are timed as the finale runs them.
void BM_Finale(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    double stage[3] = {0, 0, 0};
    for (auto _ : state) {
        std::unique_ptr<DrawStep> step = world().open(picture);
        for (const auto& entry : step->strokeRTs) entry.second->clear(1.0f, 0.0f, 1.0f, 1.0f);
        for (int k = 0; k < step->stepCount; ++k) {
            step->showNext();
            if (k + 1 < step->stepCount) engine::Director::instance().runFor(kStepChange);
        }
        step->saveFile();

        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        step->unloadClip();
        for (const auto& entry : step->picRTs) step->combineClipNode(entry.first);
        const auto t1 = Clock::now();
        for (const auto& entry : step->picRTs) step->combineToRender(entry.first);
        const auto t2 = Clock::now();
        for (const auto& entry : step->picRTs) step->copyToFileRender(entry.first, step->pageRT.get());
        const auto t3 = Clock::now();

        const auto micros = [](Clock::duration d) {
            return std::chrono::duration<double, std::micro>(d).count();
        };
        stage[0] += micros(t1 - t0), stage[1] += micros(t2 - t1), stage[2] += micros(t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        world().close(step);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["stage1_us"] = stage[0] / n;
    state.counters["stage2_us"] = stage[1] / n;
    state.counters["stage3_us"] = stage[2] / n;
    state.counters["worst_stage_frame_pct"] =
        std::max({stage[0], stage[1], stage[2]}) / n / kFrameMicros * 100;
}

}  // namespace

BENCHMARK(BM_Segment)->Name("segment")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Coverage)->Name("coverage")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTwice)->Name("read2x")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Finale)->Name("finale")->Arg(1)->Arg(9)->UseManualTime()->Iterations(20)->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
