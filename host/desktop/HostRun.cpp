// The host's frame loop and its start and end.
#include "HostRun.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "DesktopBridge.h"
#include "HostRenderer.h"
#include "Preview.h"
#include "ScriptExecutor.h"
#include "engine/base/BackgroundWork.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/app/AppDelegate.h"

namespace qzhost {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) { interrupted = 1; }

}  // namespace

void installInterruptHandlers() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

int runHost(const HostOptions& options, const std::vector<ScriptCommand>* script, Display* display) {
    engine::Director& director = engine::Director::instance();
    engine::installScreenRenderer();
    engine::ScreenRenderer& screen = engine::ScreenRenderer::instance();
    if (options.renderThreads > 0) screen.setRenderThreads(options.renderThreads);
    screen.setCheckRedraw(options.checkRedraw);
    HostRenderer renderer(options, display && display->hasGlContext(),
                          display ? display->softwareGlDeclined() : std::string());
    if (!renderer.ok()) {
        std::fprintf(stderr, "qzdraw: %s\n", renderer.error().c_str());
        return 1;
    }
    if (display) display->useRenderer(renderer.gles());

    DesktopBridge::Settings bridgeSettings;
    bridgeSettings.ads = options.ads;
    bridgeSettings.splashSeconds = options.splashSeconds;
    DesktopBridge bridge(bridgeSettings);
    if (!options.events.empty() && !bridge.openEventsFile(options.events)) {
        std::fprintf(stderr, "qzdraw: cannot write the events file '%s'\n", options.events.c_str());
        return 1;
    }
    bridge.install();
    const std::string language =
        options.language.empty()
            ? systemLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))
            : options.language;
    bridge.tellLanguage(language);

    // The shared settings store holds the switch; the game reads it when it asks its question.
    if (options.parentGate >= 0) engine::SettingsStore::instance().setBool("parent_gate", options.parentGate == 1);

    std::unique_ptr<AppDelegate> app;
    if (!options.preview.empty()) {
        std::string error;
        if (!runPreviewScene(options.preview, error)) {
            std::fprintf(stderr, "qzdraw: %s\n", error.c_str());
            return 1;
        }
    } else {
        app = createGameApplication();
        if (!app->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "qzdraw: the game did not start\n");
            return 1;
        }
    }
    if (display) {
        display->onBackground = [&app](bool background) {
            if (!app) return;
            if (background)
                app->applicationDidEnterBackground();
            else
                app->applicationWillEnterForeground();
        };
    }

    std::unique_ptr<ScriptExecutor> executor;
    if (script) executor = std::make_unique<ScriptExecutor>(*script, options.script, bridge);
    const long maxFrames =
        options.seconds < 0.0
            ? -1
            : static_cast<long>(std::ceil(options.seconds / engine::Director::kFrameInterval - 1e-6));

    // A headless run that nothing bounds keeps the wall clock, as a window does.
    const bool realTimeHeadless = !display && !usesFastClock(options);
    auto nextFrameDue = std::chrono::steady_clock::now();
    const auto frameInterval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director.animationInterval()));

    int status = 0;
    const char* why = "";
    for (long frames = 0;; ++frames) {
        if (display && !display->pollEvents()) {
            why = "the window was closed";
            break;
        }
        if (interrupted) {
            why = "interrupted";
            break;
        }
        if (maxFrames >= 0 && frames >= maxFrames) {
            why = "the time is up";
            break;
        }
        if (executor) {
            ScriptExecutor::Status step = executor->beforeFrame();
            if (step == ScriptExecutor::Status::Failed) {
                std::fprintf(stderr, "qzdraw: %s\n", executor->failure().c_str());
                engine::logError("HOST: %s", executor->failure().c_str());
                status = 1;
                why = "the script failed";
                break;
            }
            if (step == ScriptExecutor::Status::Quit) {
                why = "the script quit";
                break;
            }
            // With --seconds the run lasts its time even after the script is done.
            if (step == ScriptExecutor::Status::Finished && maxFrames < 0) {
                why = "the script is done";
                break;
            }
        }
        bridge.beforeFrame();
        director.mainLoop();
        if (frames == 0) engine::logDebug("HOST: first frame done");
        if (realTimeHeadless) {
            // After a stall start afresh instead of rushing to catch up (as the window does).
            const auto now = std::chrono::steady_clock::now();
            if (now > nextFrameDue + frameInterval) nextFrameDue = now;
            nextFrameDue += frameInterval;
            std::this_thread::sleep_until(nextFrameDue);
        }
        // Headless frames run as fast as they can, so a save or a download could take any number
        // of them on a busy machine (or when frames draw nothing new); waiting for it here makes a
        // scripted run the same whatever the load (its result arrives at the start of the next
        // frame, as a quick save's would on a phone).
        if (options.headless) {
            engine::waitForBackgroundWork();
            engine::waitForOutsideWork();
        }
        if (director.isEndRequested()) {
            why = "the game ended";
            break;
        }
        if (display) {
            display->present(screen.framebuffer(), screen.takeUnpresentedDamage());
            display->waitForNextFrame();
        }
    }
    engine::log("HOST: ending after %llu frames: %s", static_cast<unsigned long long>(director.totalFrames()),
                why);
    if (screen.redrawMismatches() > 0) {
        std::fprintf(stderr, "qzdraw: the screen drawn where it changed differed from a full redraw in %d frames (first: %s)\n",
                     screen.redrawMismatches(), screen.firstRedrawMismatch().c_str());
        status = 1;
    }

    // The last frame: the running scene exits and is cleaned up (the framebuffer keeps the last picture).
    director.end();
    director.mainLoop();
    const std::string rendererFailure = renderer.checkFailure();
    if (!rendererFailure.empty()) {
        std::fprintf(stderr, "qzdraw: %s\n", rendererFailure.c_str());
        status = 1;
    }
    if (!options.screenshot.empty()) {
        if (engine::ScreenRenderer::instance().saveScreenshot(options.screenshot)) {
            engine::log("HOST: screenshot %s", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "qzdraw: could not write the screenshot '%s'%s\n",
                         options.screenshot.c_str(),
                         engine::ScreenRenderer::instance().framebuffer() ? "" : " (nothing was drawn)");
            if (status == 0) status = 1;
        }
    }
    if (display) display->onBackground = nullptr;  // it refers to `app`, which goes now
    bridge.uninstall();
    app.reset();
    return status;
}

}  // namespace qzhost
