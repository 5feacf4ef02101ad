/*
 * Records the running scene's draw list once and replays that same list on both backends, so their
 * times stand for equal work. The CPU backend goes first and needs no GL context; each GL replay
 * is then split into submitting, waiting for the rasteriser and reading back. Both targets keep
 * their last picture, and comparing the two shows whether the backends drew the same thing.
 */
#include "GlSubmit.h"

#include <GLES2/gl2.h>

#include <ctime>
#include <vector>

#include "FrameStats.h"
#include "PictureDiff.h"
#include "ResultLine.h"
#include "engine/gles/GlesBackend.h"
#include "engine/gles/HeadlessGlContext.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace scenebench {

namespace {

// CPU time of this thread (llvmpipe rasterises on threads of its own).
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void addStats(ResultLine& line, const std::string& prefix, std::vector<double> times) {
    const FrameStats s = summarise(std::move(times));
    line.add(prefix + "_median_ms", s.medianMs).add(prefix + "_p99_ms", s.p99Ms);
}

}  // namespace

int runGlSubmit(const SceneState& state, int replays) {
    GameWorld world;
    FrameInput input;
    std::string note;
    ResultLine line("gl");
    line.add("scene", state.name);
    if (!enterWarm(state, world, input, note)) {
        line.add("error", note).print();
        return 1;
    }
    engine::Renderer recorder;
    world.director.runningScene()->visit(recorder, engine::AffineTransform::identity());
    // No frame runs after this visit, so the scene the list was recorded from stays as it is
    // through all the replays.
    const std::vector<engine::DrawCommand> commands = recorder.commands();
    recorder.clear();
    line.add("commands", static_cast<double>(commands.size()));

    const engine::PixelRect screen{0, 0, kScreenWidth, kScreenHeight};
    engine::RenderTarget cpu(kScreenWidth, kScreenHeight, true);
    std::vector<double> cpuMs;
    for (int i = 0; i < replays; ++i) {
        const double start = threadMs();
        // The clear is timed together with the execution, so cpu_backend covers both; the GL
        // replays do not clear.
        cpu.clear({0, 0, 0, 255});
        engine::CpuBackend::shared().execute(commands, cpu, screen);
        cpuMs.push_back(threadMs() - start);
    }
    addStats(line, "cpu_backend", cpuMs);

    std::string error;
    // The CPU figures are already in the line by now, so they are printed even when no context can
    // be made.
    auto context = engine::gles::HeadlessGlContext::create(error);
    if (!context) {
        line.add("error", error).print();
        return 1;
    }
    line.add("gl", context->rendererName());
    // Declared after the context so that it is destroyed first, while the context still exists.
    engine::gles::GlesBackend gles;
    engine::RenderTarget gl(kScreenWidth, kScreenHeight, true);
    gl.clear({0, 0, 0, 255});
    gles.execute(commands, gl);  // textures uploaded once, as the game's first frame with them does
    std::vector<double> submitMs, rasterMs, readMs;
    for (int i = 0; i < replays; ++i) {
        double start = threadMs();
        const engine::PixelRect changed = gles.submit(commands, gl, screen);
        submitMs.push_back(threadMs() - start);
        Stopwatch raster;
        // glFinish blocks until the submitted drawing is complete; without it the rasterising
        // would be counted in the read-back. It is timed by the wall clock because llvmpipe works
        // on other threads.
        glFinish();
        rasterMs.push_back(raster.elapsedMs());
        Stopwatch read;
        gles.readBack(gl, changed);
        readMs.push_back(read.elapsedMs());
    }
    line.add("draw_calls", gles.lastDrawCalls());
    addStats(line, "gl_submit", submitMs);
    addStats(line, "llvmpipe_raster", rasterMs);
    addStats(line, "gl_read_back", readMs);
    // Not cleared between replays: the picture stays the list's whenever its first draw covers the
    // screen opaquely, as the game's backgrounds do.
    line.add("gl_vs_cpu", comparePictures(cpu.pixels(), true, gl.pixels(), true, kScreenWidth, kScreenHeight).text());
    line.print();
    return 0;
}

}  // namespace scenebench
