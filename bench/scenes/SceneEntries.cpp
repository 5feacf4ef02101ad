#include "SceneEntries.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "GameWorld.h"
#include "GuidedDrawing.h"
#include "ResultLine.h"
#include "game/app/SceneFlow.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/QzGlobal.h"
#include "engine/render/Image.h"
#include "game/follow/FollowScene.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/home/SelectScene.h"

namespace scenebench {

namespace {

constexpr int kFramesAfter = 90;  // the fade (30 frames) and one second more

double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line, key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    }
    return -1;
}

struct Entry {
    double worstMs = 0;
    int worstFrame = 0;  // 0: the frame that asked for the scene
    double askMs = 0;
    // The engine thread's own CPU time in its busiest frame: the work a frame holds, without the
    // time other processes took the core from it (wall times on a busy machine include that).
    double worstCpuMs = 0;
    int worstCpuFrame = 0;
};

// `ask` runs as the input of the first frame (a tap's handler calls the scene flow there). Frames
// are paced as the host paces them, so work handed to the background worker gets the time a
// frame leaves over, as in the game.
Entry timeEntry(GameWorld& world, const std::function<void()>& ask) {
    Entry entry;
    FramePacer pacer;
    for (int frame = 0; frame <= kFramesAfter; ++frame) {
        pacer.waitForNextFrame();
        Stopwatch watch;
        const double cpuBefore = threadCpuMs();
        if (frame == 0) ask();
        world.frame();
        const double ms = watch.elapsedMs();
        const double cpuMs = threadCpuMs() - cpuBefore;
        if (frame == 0) entry.askMs = ms;
        if (ms > entry.worstMs) entry.worstMs = ms, entry.worstFrame = frame;
        if (cpuMs > entry.worstCpuMs) entry.worstCpuMs = cpuMs, entry.worstCpuFrame = frame;
    }
    return entry;
}

void print(const std::string& scene, const Entry& e, bool arrived) {
    ResultLine line("entry");
    line.add("scene", scene);
    if (!arrived) {
        line.add("error", "the scene did not come").print();
        return;
    }
    line.add("worst_ms", e.worstMs)
        .add("worst_frame", e.worstFrame)
        .add("ask_frame_ms", e.askMs)
        .add("worst_cpu_ms", e.worstCpuMs)
        .add("worst_cpu_frame", e.worstCpuFrame)
        .print();
}

template <typename T>
bool enter(GameWorld& world, const std::string& name, const std::function<void()>& before = {}) {
    const Entry e = timeEntry(world, [&] {
        if (before) before();
        SceneFlow::goTo<T>();
    });
    const bool arrived = dynamic_cast<T*>(world.director.runningScene()) != nullptr;
    print(name, e, arrived);
    return arrived;
}

}  // namespace

int runSceneEntries() {
    GameWorld world;
    saveEveryGuidedDrawing(world);
    bool all = enter<SelectScene>(world, "home");
    all &= enter<FollowSelectScene>(world, "list");
    all &= enter<FollowScene>(world, "follow", [] {
        QzGlobal::getInstance()->followId = largestGuidedPicture();
        FollowScene::playMode = false;
        FollowScene::backGallery = false;
    });
    all &= enter<FillSelectScene>(world, "fill_list");
    all &= enter<FillColorScene>(world, "fill", [] { QzGlobal::getInstance()->fillId = 1; });
    all &= enter<DrawScene>(world, "draw");
    all &= enter<GalleryScene>(world, "gallery", [] { GalleryScene::selIndex = 0; });
    return all ? 0 : 1;
}

int runGalleryGrowth(int works) {
    GameWorld world;
    saveFreeDrawings(world, works);
    world.frames(10);
    const double before = statusMiB("VmRSS");
    // The free drawings' view, where the saved pictures are.
    const Entry e = timeEntry(world, [] {
        GalleryScene::selIndex = 1;
        SceneFlow::goTo<GalleryScene>();
    });
    ResultLine line("gallery");
    line.add("works", works);
    if (!dynamic_cast<GalleryScene*>(world.director.runningScene())) {
        line.add("error", "the gallery did not come").print();
        return 1;
    }
    line.add("worst_ms", e.worstMs)
        .add("worst_frame", e.worstFrame)
        .add("worst_cpu_ms", e.worstCpuMs)
        .add("rss_before_mib", before)
        .add("peak_above_before_mib", statusMiB("VmHWM") - before)
        .print();
    return 0;
}

}  // namespace scenebench
