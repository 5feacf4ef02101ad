#include "SceneDamage.h"

#include <algorithm>
#include <vector>

#include "FrameStats.h"
#include "ResultLine.h"
#include "engine/render/ScreenRenderer.h"

namespace scenebench {

namespace {

struct Phase {
    std::vector<double> renderMs;         // every frame
    std::vector<double> changedRenderMs;  // frames that drew something
    std::vector<double> changedShare;     // of those, the share of the screen drawn
    int unchanged = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Phase runPhase(GameWorld& world, const FrameInput& input, bool partial, int frames) {
    engine::ScreenRenderer& screen = engine::ScreenRenderer::instance();
    screen.setPartialRedraw(partial);
    // The first frame after the switch is drawn in full either way: not part of the phase.
    if (input) input();
    world.frame();
    Phase phase;
    for (int i = 0; i < frames; ++i) {
        if (input) input();
        world.frame();
        phase.renderMs.push_back(world.lastRenderMs());
        long area = 0;
        for (const engine::PixelRect& r : screen.lastFrameDamage()) area += r.area();
        if (area == 0) {
            ++phase.unchanged;
            continue;
        }
        phase.changedRenderMs.push_back(world.lastRenderMs());
        phase.changedShare.push_back(static_cast<double>(area) / (kScreenWidth * kScreenHeight));
    }
    return phase;
}

void add(ResultLine& line, const std::string& prefix, const Phase& p) {
    line.add(prefix + "_render_median_ms", median(p.renderMs))
        .add(prefix + "_render_p99_ms", summarise(p.renderMs).p99Ms)
        .add(prefix + "_unchanged_share", static_cast<double>(p.unchanged) / std::max<std::size_t>(1, p.renderMs.size()))
        .add(prefix + "_changed_render_median_ms", median(p.changedRenderMs))
        .add(prefix + "_changed_area_median", median(p.changedShare));
}

}  // namespace

int runSceneDamage(const SceneState& state, int frames) {
    GameWorld world;
    FrameInput input;
    std::string note;
    ResultLine line("damage");
    line.add("scene", state.name).add("what", state.what);
    if (!state.enter(world, input, note)) {
        line.add("error", note).print();
        return 1;
    }
    for (int i = 0; i < state.warmUpFrames; ++i) {
        if (input) input();
        world.frame();
    }
    frames = state.frames > 0 ? std::min(frames, state.frames / 2) : frames;
    add(line, "live_partial", runPhase(world, input, true, frames));
    add(line, "live_full", runPhase(world, input, false, frames));
    add(line, "still_partial", runPhase(world, {}, true, frames));
    add(line, "still_full", runPhase(world, {}, false, frames));
    line.add("frames", frames).print();
    engine::ScreenRenderer::instance().setPartialRedraw(true);
    return 0;
}

}  // namespace scenebench
