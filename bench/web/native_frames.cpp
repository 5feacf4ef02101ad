// bench_web_native: the desktop side of the browser comparison (bench/web/run-web). Plays input
// scripts headless with the desktop host's script executor and times each engine frame (the
// input, the updates and the drawing, as the web host's frame is timed), labelled by the scene
// the game last announced ("level" events). Prints one line per scene: frames, median, p99, max.
//   bench_web_native PACK SCRIPT...
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/scenes/FrameStats.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/app/AppDelegate.h"
#include "host/desktop/DesktopBridge.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptExecutor.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_web_native PACK SCRIPT...\n");
        return 2;
    }
    engine::setStderrLogLevel(engine::LogLevel::Error);
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetsRoot(std::filesystem::absolute(argv[1]).string() + "/");
    const std::string data = "/tmp/bench-web-native-" + std::to_string(::getpid()) + "/";
    files.createDirectory(data);
    files.setWritablePath(data);
    engine::installScreenRenderer();
    engine::ScreenRenderer::instance().setRenderThreads(1);  // the page is measured on one core too
    qzhost::DesktopBridge bridge({});
    bridge.install();
    bridge.tellLanguage("en");
    std::unique_ptr<AppDelegate> app = createGameApplication();
    if (!app->applicationDidFinishLaunching()) return 1;

    std::map<std::string, std::vector<double>> frames;
    engine::Director& director = engine::Director::instance();
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (!files.readFileAt(argv[i], text)) return 1;
        qzhost::ScriptParseResult parsed = qzhost::parseScript(text, argv[i]);
        if (!parsed.ok) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            return 2;
        }
        qzhost::ScriptExecutor executor(parsed.commands, argv[i], bridge);
        for (;;) {
            scenebench::Stopwatch watch;
            const qzhost::ScriptExecutor::Status status = executor.beforeFrame();
            if (status == qzhost::ScriptExecutor::Status::Failed) {
                std::fprintf(stderr, "%s\n", executor.failure().c_str());
                return 1;
            }
            if (status != qzhost::ScriptExecutor::Status::Running) break;
            bridge.beforeFrame();
            director.mainLoop();
            const double ms = watch.elapsedMs();
            std::string scene = "start";
            for (const qzhost::HostEvent& e : bridge.events())
                if (e.a == "level") scene = e.b;
            frames[scene].push_back(ms);
            // Saves finish in real time on the page; here they are waited for, untimed.
            engine::waitForBackgroundWork();
        }
    }
    for (auto& [scene, samples] : frames) {
        const scenebench::FrameStats s = scenebench::summarise(samples);
        std::printf("%s\t%d\t%.2f\t%.2f\t%.2f\n", scene.c_str(), s.frames, s.medianMs, s.p99Ms, s.maxMs);
    }
    bridge.uninstall();
    app.reset();
    director.reset();
    std::filesystem::remove_all(data);
    return 0;
}
