/*
 * Brings one scene into its state, or keeps the empty one, runs 300 frames and reports the memory
 * figures. They are read while the world still exists, so vmrss_mib includes the live scene.
 */
#include "PeakMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "ResultLine.h"

namespace scenebench {

namespace {

constexpr double kSeconds = 5.0;

// A "Vm…:   1234 kB" line of /proc/self/status, in MiB; -1 when missing.
double statusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A prefix test; stod skips the blanks and stops at the unit, so 2048 kB gives 2.0.
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

}  // namespace

int runPeakMemory(const SceneState* state) {
    GameWorld world;
    ResultLine line("memory");
    line.add("scene", state ? state->name : "idle");
    FrameInput input;
    std::string note;
    if (state && !state->enter(world, input, note)) {
        line.add("error", note).print();
        return 1;
    }
    for (int i = 0; i < static_cast<int>(kSeconds * 60); ++i) {
        if (input) input();
        world.frame();
    }
    rusage usage{};
    // Linux reports ru_maxrss in KiB, hence the division by 1024 below.
    getrusage(RUSAGE_SELF, &usage);
    line.add("vmhwm_mib", statusMiB("VmHWM"))
        .add("vmrss_mib", statusMiB("VmRSS"))
        .add("maxrss_mib", usage.ru_maxrss / 1024.0)
        .print();
    return 0;
}

}  // namespace scenebench
