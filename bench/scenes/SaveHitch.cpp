#include "SaveHitch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FrameStats.h"
#include "ResultLine.h"
#include "SceneStates.h"
#include "game/colouring/FillColorScene.h"
#include "game/core/QzGlobal.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowScene.h"
#include "game/freedraw/DrawScene.h"

namespace scenebench {

namespace {

constexpr int kFramesAfterSave = 3;  // the completion runs at the start of the next frame
constexpr double kGiveUpSeconds = 10.0;
// A save button ignores taps for 0.5 s after a press.
constexpr double kButtonLockSeconds = 0.6;

struct SaveCase {
    const char* state;
    const char* what;
    int saves;
    // Asks the running scene for a save (a second finger on its save button); a finger of the
    // scene's state may still be down. Null: the state saves by itself.
    void (*start)(GameWorld& world);
    // The save is on disk and the scene has heard so.
    bool (*done)(GameWorld& world);
};

std::string drawFile(const GameWorld& world) {
    // A fresh writable directory: the visit's first save takes number 1, later saves overwrite it.
    return world.writable() + QzGlobal::getInstance()->drawPrefix + "1.png";
}
std::string fillFile(const GameWorld& world) {
    return world.writable() + QzGlobal::getInstance()->fillPrefix +
           std::to_string(QzGlobal::getInstance()->fillId) + ".png";
}

void tapDrawSave(GameWorld& world) {
    std::filesystem::remove(drawFile(world));
    auto* scene = static_cast<DrawScene*>(world.director.runningScene());
    world.tap(engine::findWidgetByName(scene->rootPanel, "Button_save"), 2);
}
bool drawSaved(GameWorld& world) { return std::filesystem::exists(drawFile(world)); }

void tapFillSave(GameWorld& world) {
    std::filesystem::remove(fillFile(world));
    auto* scene = static_cast<FillColorScene*>(world.director.runningScene());
    world.tap(engine::findWidgetByName(scene->rootPanel, "Image_save"), 2);
}
bool fillSaved(GameWorld& world) { return std::filesystem::exists(fillFile(world)); }

// The picture counts as drawn once its page is on disk.
bool pageSaved(GameWorld&) {
    return engine::SettingsStore::instance().getBool(
        "spine" + std::to_string(QzGlobal::getInstance()->followId), false);
}

const SaveCase kCases[] = {
    {"draw", "free drawing: the 1334 x 750 canvas to savedraw1.png while the finger keeps scribbling", 5,
     tapDrawSave, drawSaved},
    {"fill",
     "colouring at zoom 4: back to zoom 1 over 1 s, the picture drawn into a render texture and saved", 5,
     tapFillSave, fillSaved},
    {"finale", "guided drawing: the finale from the celebration on, the pieces composed into the page, saved",
     1, nullptr, pageSaved},
};

int measure(const SaveCase& c) {
    ResultLine line("saves");
    line.add("scene", c.state).add("what", c.what);
    GameWorld world;
    FrameInput input;
    std::string note;
    if (!findSceneState(c.state)->enter(world, input, note)) {
        line.add("error", note).print();
        return 1;
    }

    FramePacer pacer;
    std::vector<double> frameMs, frameCpuMs, saveMs;
    double latestStartMs = 0;
    // Frames since the save was asked for, of the slowest frame by wall time and by CPU time.
    int sinceRequest = 0, slowestAt = -1, busiestAt = -1;
    auto pacedFrame = [&](bool timed) {
        latestStartMs = std::max(latestStartMs, pacer.waitForNextFrame());
        Stopwatch watch;
        const double cpuBefore = threadCpuMs();
        if (input) input();
        world.frame();
        if (!timed) return;
        frameMs.push_back(watch.elapsedMs());
        frameCpuMs.push_back(threadCpuMs() - cpuBefore);
        if (frameMs.back() >= *std::max_element(frameMs.begin(), frameMs.end())) slowestAt = sinceRequest;
        if (frameCpuMs.back() >= *std::max_element(frameCpuMs.begin(), frameCpuMs.end())) busiestAt = sinceRequest;
        ++sinceRequest;
    };
    for (int save = 0; save < c.saves; ++save) {
        if (c.start) c.start(world);
        sinceRequest = 0;
        Stopwatch untilSaved;
        int frames = 0;
        while (!c.done(world) && frames++ < kGiveUpSeconds * 60) pacedFrame(true);
        saveMs.push_back(untilSaved.elapsedMs());
        if (!c.done(world)) {
            line.add("error", "the save never completed").print();
            return 1;
        }
        for (int i = 0; i < kFramesAfterSave; ++i) pacedFrame(true);
        for (int i = 0; i < kButtonLockSeconds * 60; ++i) pacedFrame(false);
    }
    const FrameStats frames = summarise(frameMs);
    const FrameStats cpu = summarise(frameCpuMs);
    line.add("saves", c.saves)
        .add("frames", frames.frames)
        .add("frame_median_ms", frames.medianMs)
        .add("frame_p99_ms", frames.p99Ms)
        .add("frame_max_ms", frames.maxMs)
        .add("slowest_frame_index", slowestAt)
        .add("frame_p99_cpu_ms", cpu.p99Ms)
        .add("frame_max_cpu_ms", cpu.maxMs)
        .add("busiest_frame_index", busiestAt)
        .add("latest_frame_start_ms", latestStartMs)
        .add("save_median_ms", summarise(saveMs).medianMs)
        .print();
    return 0;
}

}  // namespace

int runSaveHitch() {
    int status = 0;
    for (const SaveCase& c : kCases) status |= measure(c);
    return status;
}

}  // namespace scenebench
