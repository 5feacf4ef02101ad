/*
 * Drives one state with live frames first, then keeps its last frame as a command list and runs
 * that list on CpuBackend and on pixman. The order matters: no world frame may run after the timed
 * ones, because the screen's framebuffer, the recorded list and the replays are compared as one
 * and the same picture. The results gather in a single ResultLine, printed at the end or, when the
 * set-up fails, with the error.
 */
#include "SceneFrames.h"

#include <cstdlib>
#include <vector>

#include "DrawCosts.h"
#include "FrameStats.h"
#include "PictureDiff.h"
#include "PixmanReplay.h"
#include "ResultLine.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ScreenRenderer.h"

namespace scenebench {

namespace {

// Pixels that no command covers keep this opaque black, so list_vs_screen can agree there only if
// the screen starts from the same colour.
constexpr engine::Color4B kClearColour{0, 0, 0, 255};

void addStats(ResultLine& line, const std::string& prefix, const FrameStats& s) {
    line.add(prefix + "_median_ms", s.medianMs)
        .add(prefix + "_p99_ms", s.p99Ms)
        .add(prefix + "_max_ms", s.maxMs);
}

// With QZ_BENCH_DUMP=<folder>, the compared pictures are also written there (rows top first).
void dump(const std::string& name, const std::uint32_t* pixels, bool bottomFirst) {
    const char* folder = std::getenv("QZ_BENCH_DUMP");
    if (!folder || !*folder) return;
    std::vector<std::uint32_t> rows(pixels, pixels + static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    // Turns the rows over: output row 0 comes from input row kScreenHeight - 1. Top-first input
    // keeps the plain copy made above.
    if (bottomFirst) {
        for (int y = 0; y < kScreenHeight; ++y)
            std::copy_n(pixels + static_cast<std::size_t>(kScreenHeight - 1 - y) * kScreenWidth, kScreenWidth,
                        rows.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
    }
    auto* image = new engine::Image();
    image->initWithRawData(reinterpret_cast<const std::uint8_t*>(rows.data()), kScreenWidth, kScreenHeight,
                           true);
    image->saveToFile(std::string(folder) + "/" + name + ".png");
    image->release();
}

template <typename Work>
FrameStats timeRepeats(int count, Work work) {
    std::vector<double> times;
    times.reserve(count);
    for (int i = 0; i < count; ++i) {
        Stopwatch watch;
        work();
        times.push_back(watch.elapsedMs());
    }
    return summarise(std::move(times));
}

}  // namespace

int runSceneFrames(const SceneState& state, const FrameRun& run) {
    GameWorld world;
    FrameInput input;
    std::string note;
    ResultLine line("frames");
    line.add("scene", state.name).add("what", state.what);
    if (!enterWarm(state, world, input, note)) {
        line.add("error", note).print();
        return 1;
    }
    line.add("note", note);
    // The touch comes ahead of the frame it belongs to, in the same order as the warm-up; states
    // such as the finale leave input empty.
    auto step = [&] {
        if (input) input();
        world.frame();
    };
    // A state with its own length wins over the caller's count: the finale runs 150 frames even
    // when run.frames is 1200.
    const int frames = state.frames > 0 ? state.frames : run.frames;
    // Filled inside the timed loop, one value per frame, so the render statistics have to be
    // summarised after it.
    std::vector<double> renderMs;
    addStats(line, "frame", timeRepeats(frames, [&] {
                 step();
                 renderMs.push_back(world.lastRenderMs());
             }));
    addStats(line, "render", summarise(renderMs));
    line.add("frames", frames);

    // The list the screen renderer just executed: the scene visited again, unchanged since.
    engine::Renderer recorder;
    world.director.runningScene()->visit(recorder, engine::AffineTransform::identity());
    // A copy, because the recorder is cleared next while the replays still need the list.
    const std::vector<engine::DrawCommand> commands = recorder.commands();
    recorder.clear();
    line.add("commands", static_cast<double>(commands.size()));

    engine::RenderTarget ours(kScreenWidth, kScreenHeight, true);
    auto execute = [&] {
        ours.clear(kClearColour);
        engine::CpuBackend::shared().execute(commands, ours);
    };
    // One untimed run fills ours before the comparison. The timed runs clear it and redraw the
    // same commands, so it still holds this picture when pixman is checked against it.
    execute();
    const engine::RenderTarget* screen = engine::ScreenRenderer::instance().framebuffer();
    const PictureDiff same =
        comparePictures(screen->pixels(), true, ours.pixels(), true, kScreenWidth, kScreenHeight);
    line.add("list_vs_screen", same.text());
    addStats(line, "execute", timeRepeats(run.replays, execute));
    if (run.drawCosts) line.add("heaviest_draws", heaviestDraws(commands, kScreenWidth, kScreenHeight, 8));
    dump(state.name + "_qzdraw", ours.pixels(), true);

    for (pixman_format_code_t format : {PIXMAN_a8b8g8r8, PIXMAN_a8r8g8b8}) {
        const std::string label = format == PIXMAN_a8b8g8r8 ? "pixman_abgr" : "pixman_argb";
        PixmanReplay replay(commands, kScreenWidth, kScreenHeight, format);
        // Rendered once outside the timing so that there is a picture to compare. Its rows start
        // at the top and ours at the bottom, hence the differing flags.
        replay.render();
        const PictureDiff agreement =
            comparePictures(ours.pixels(), true, replay.pixels(), false, kScreenWidth, kScreenHeight);
        line.add(label + "_agreement", agreement.text());
        line.add(label + "_agreement_mean", agreement.meanColour)
            .add(label + "_agreement_max", agreement.maxColour);
        if (format == PIXMAN_a8b8g8r8) {
            line.add("replay", replay.summary());
            dump(state.name + "_pixman", replay.pixels(), false);
        }
        addStats(line, label, timeRepeats(run.replays, [&] { replay.render(); }));
    }
    line.print();
    return 0;
}

}  // namespace scenebench
