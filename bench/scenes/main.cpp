// bench_scenes: what the game's scenes cost per frame on one core, measured on the real engine
// with the real content pack. bench/run-scenes runs each part in a process of its own and prints
// the table; each part prints one JSON result line per measurement.
//
//   bench_scenes --list                 the scene states, one name a line
//   bench_scenes --frames NAME          frame times of the state, and the pixman replay of its draw list
//   bench_scenes --gl NAME              the state's last frame on the GL backend: submitting,
//                                       llvmpipe's rasterising and the read-back, beside the CPU backend
//   bench_scenes --damage NAME          the state drawn where it changed against drawn in full,
//                                       with its input and left alone
//   bench_scenes --memory NAME|idle     peak memory of a process running only that state
//   bench_scenes --startup              launch to the first frame of the picture list
//   bench_scenes --entries              the slowest frame of entering each scene
//   bench_scenes --gallery N            the gallery entered with N saved free drawings
//   bench_scenes --saves                frame times while pictures are being saved
//
// QZ_BENCH_FRAMES / QZ_BENCH_REPLAYS change the number of timed frames / replays; QZ_BENCH_DUMP=<folder>
// writes the pictures compared; QZ_BENCH_DRAWS names the heaviest draws of the list; QZ_BENCH_LOG
// shows the engine's log.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PeakMemory.h"
#include "SaveHitch.h"
#include "SceneDamage.h"
#include "SceneEntries.h"
#include "GlSubmit.h"
#include "SceneFrames.h"
#include "SceneStates.h"
#include "StartUp.h"

namespace {

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_scenes --list | --frames NAME | --gl NAME | --damage NAME | --memory NAME|idle | --startup | --saves | --entries | --gallery N\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace scenebench;
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    const std::string name = argc > 2 ? argv[2] : "";
    if (mode == "--list") {
        for (const SceneState& s : sceneStates()) std::printf("%s\n", s.name.c_str());
        return 0;
    }
    if (mode == "--startup") return runStartUp();
    if (mode == "--saves") return runSaveHitch();
    if (mode == "--entries") return runSceneEntries();
    if (mode == "--gallery") return runGalleryGrowth(std::atoi(name.c_str()));
    if (mode == "--memory" && name == "idle") return runPeakMemory(nullptr);
    const SceneState* state = findSceneState(name);
    if (!state) return usage();
    if (mode == "--memory") return runPeakMemory(state);
    if (mode == "--gl") return runGlSubmit(*state, fromEnvironment("QZ_BENCH_REPLAYS", 100));
    if (mode == "--damage") return runSceneDamage(*state, fromEnvironment("QZ_BENCH_FRAMES", 600));
    if (mode == "--frames") {
        FrameRun run;
        run.frames = fromEnvironment("QZ_BENCH_FRAMES", run.frames);
        run.replays = fromEnvironment("QZ_BENCH_REPLAYS", run.replays);
        run.drawCosts = std::getenv("QZ_BENCH_DRAWS") != nullptr;
        return runSceneFrames(*state, run);
    }
    return usage();
}
