#include "SceneDamage.h"

#include <algorithm>
#include <vector>

#include "FrameStats.h"
#include "ResultLine.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ScreenRenderer.h"

namespace scenebench {

namespace {

struct Phase {
    std::vector<double> renderMs;         // every frame, drawn where it changed
    std::vector<double> fullMs;           // the same frames drawn in full
    std::vector<double> changedRenderMs;  // frames that drew something
    std::vector<double> changedFullMs;    // the same frames drawn in full
    std::vector<double> changedShare;     // of those, the share of the screen drawn
    int unchanged = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each frame runs as the game runs it (drawn where it changed); then the same scene is visited
// again and its list drawn in full into a framebuffer of its own, timed: a pair for every frame.
Phase runPhase(GameWorld& world, const FrameInput& input, int frames) {
    engine::ScreenRenderer& screen = engine::ScreenRenderer::instance();
    engine::RenderTarget full(kScreenWidth, kScreenHeight, true);
    engine::Renderer renderer;
    Phase phase;
    for (int i = 0; i < frames; ++i) {
        if (input) input();
        world.frame();
        Stopwatch watch;
        world.director.runningScene()->visit(renderer, engine::AffineTransform::identity());
        full.clear({0, 0, 0, 255});
        engine::CpuBackend::shared().execute(renderer.commands(), full);
        renderer.clear();
        const double fullMs = watch.elapsedMs();
        phase.renderMs.push_back(world.lastRenderMs());
        phase.fullMs.push_back(fullMs);
        long area = 0;
        for (const engine::PixelRect& r : screen.lastFrameDamage()) area += r.area();
        if (area == 0) {
            ++phase.unchanged;
            continue;
        }
        phase.changedRenderMs.push_back(world.lastRenderMs());
        phase.changedFullMs.push_back(fullMs);
        phase.changedShare.push_back(static_cast<double>(area) / (kScreenWidth * kScreenHeight));
    }
    return phase;
}

void add(ResultLine& line, const std::string& prefix, const Phase& p) {
    line.add(prefix + "_partial_render_median_ms", median(p.renderMs))
        .add(prefix + "_full_render_median_ms", median(p.fullMs))
        .add(prefix + "_partial_unchanged_share",
             static_cast<double>(p.unchanged) / std::max<std::size_t>(1, p.renderMs.size()))
        .add(prefix + "_partial_changed_render_median_ms", median(p.changedRenderMs))
        .add(prefix + "_full_changed_render_median_ms", median(p.changedFullMs))
        .add(prefix + "_partial_changed_area_median", median(p.changedShare));
}

}  // namespace

int runSceneDamage(const SceneState& state, int frames) {
    GameWorld world;
    FrameInput input;
    std::string note;
    ResultLine line("damage");
    line.add("scene", state.name).add("what", state.what);
    if (!enterWarm(state, world, input, note)) {
        line.add("error", note).print();
        return 1;
    }
    frames = state.frames > 0 ? std::min(frames, state.frames / 2) : frames;
    engine::ScreenRenderer::instance().setPartialRedraw(true);
    add(line, "live", runPhase(world, input, frames));
    add(line, "still", runPhase(world, {}, frames));
    line.add("frames", frames).print();
    return 0;
}

}  // namespace scenebench
