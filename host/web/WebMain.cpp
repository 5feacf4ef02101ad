// The web host: the game in a page. The page (page/qzdraw-page.js) has mounted the writable
// directory from IndexedDB before main runs and keeps it saved there (pre.js); main points the
// engine at the preloaded content pack and that directory, opens Web Audio, starts the game and
// hands the frame loop to the browser (one engine frame per 1/60 s, on animation frames).
// Host-bridge events go to the page's Module.qzHostEvent; rewarded videos are granted as the
// desktop's --ads grant answers them.
#include <emscripten.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "WebInput.h"
#include "WebPresent.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/Audio.h"
#include "engine/platform/audio/web/WebAudio.h"
#include "engine/render/SimdPath.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/app/AppDelegate.h"
#include "host/desktop/DesktopBridge.h"

namespace {

struct WebHost {
    std::unique_ptr<qzhost::DesktopBridge> bridge;
    std::unique_ptr<AppDelegate> app;
    std::size_t eventsSent = 0;
    double nextFrameMs = 0.0;
    long frames = 0;
    // Set on the worker once the start scene's pictures are decoded (see waitForStartPictures).
    std::atomic<bool> startPicturesDecoded{false};
    double launchedMs = 0.0;
};

WebHost& host() {
    static WebHost running;
    return running;
}

EM_JS(void, jsHostEvent, (const char* a, const char* b, const char* c), {
    const handler = Module.qzHostEvent || ((x, y, z) => console.log('qzdraw event', x, y, z));
    handler(UTF8ToString(a), UTF8ToString(b), UTF8ToString(c));
});

EM_JS(void, jsFailed, (const char* why), {
    if (Module.qzFailed) Module.qzFailed(UTF8ToString(why));
});

EM_JS(void, jsFirstFrame, (), {
    if (Module.qzFirstFrame) Module.qzFirstFrame();
});

void forwardHostEvents() {
    const auto& events = host().bridge->events();
    for (; host().eventsSent < events.size(); ++host().eventsSent) {
        const qzhost::HostEvent& event = events[host().eventsSent];
        jsHostEvent(event.a.c_str(), event.b.c_str(), event.c.c_str());
    }
}

// What one frame cost: the engine's frame (input, updates, drawing) and showing it on the canvas.
EM_JS(void, jsFrameDone, (double engineMs, double presentMs), {
    if (Module.qzFrameDone) Module.qzFrameDone(engineMs, presentMs);
});

void runFrame() {
    engine::Director& director = engine::Director::instance();
    const double started = emscripten_get_now();
    qzweb::dispatchQueuedInput();
    host().bridge->beforeFrame();
    director.mainLoop();
    ++host().frames;
    const double drawn = emscripten_get_now();
    engine::ScreenRenderer& screen = engine::ScreenRenderer::instance();
    if (const engine::RenderTarget* frame = screen.framebuffer())
        qzweb::presentFrame(*frame, screen.takeUnpresentedDamage());
    // Events first: the frame that announced a scene counts as that scene's.
    forwardHostEvents();
    jsFrameDone(drawn - started, emscripten_get_now() - drawn);
    if (host().frames == 1) jsFirstFrame();
}

// The start scene's pictures are decoded on the background worker, queued as the scene was made.
// Its first frame waits for them behind the loading screen, on animation frames, instead of
// in one long frame with the main thread spinning for the worker (a browser's main thread cannot
// sleep on a lock) or decoding them itself. Jobs run in order, so this one runs after them; a
// worker that takes too long only costs the long frame.
constexpr double kStartPicturesWaitMs = 3000.0;

void waitForStartPictures() {
    host().launchedMs = emscripten_get_now();
    engine::runInBackground([] { return host().startPicturesDecoded = true; }, nullptr);
}

bool startPicturesWaited(double now) {
    return host().frames > 0 || host().startPicturesDecoded || now - host().launchedMs > kStartPicturesWaitMs;
}

// Called on every animation frame: runs the engine frames that are due (at most two, so a stall
// does not make the game rush; after one it starts afresh).
void onAnimationFrame() {
    const double intervalMs = engine::Director::kFrameInterval * 1000.0;
    const double now = emscripten_get_now();
    if (!startPicturesWaited(now)) return;
    if (host().nextFrameMs == 0.0 || now > host().nextFrameMs + 2 * intervalMs) host().nextFrameMs = now;
    // Half a millisecond early counts: animation frames come every 16.6... ms, not on the dot.
    for (int run = 0; run < 2 && now + 0.5 >= host().nextFrameMs; ++run) {
        runFrame();
        host().nextFrameMs += intervalMs;
    }
}

std::string argumentAfter(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return {};
}

// The pixel kernels' path asked for by --simd (as QZ_SIMD on the desktop: for comparing paths).
void choosePixelKernels(const std::string& name) {
    if (name.empty()) return;
    const std::optional<engine::SimdPath> path = engine::simdPathNamed(name);
    if (!path || !engine::setSimdPath(*path)) {
        engine::logWarning("HOST: --simd %s is not a kernel path of this build; using %s", name.c_str(),
                           engine::simdPathName(engine::activeSimdPath()));
        return;
    }
    engine::log("HOST: pixel kernels: %s", engine::simdPathName(*path));
}

}  // namespace

extern "C" {

// The page went to the background (hidden tab) or came back.
EMSCRIPTEN_KEEPALIVE void qz_background(int background) {
    if (!host().app) return;
    if (background)
        host().app->applicationDidEnterBackground();
    else
        host().app->applicationWillEnterForeground();
}

EMSCRIPTEN_KEEPALIVE long qz_frames() { return host().frames; }

}  // extern "C"

// Arguments (from the page's address): --lang TAG, --ads grant|deny|silent, --render-threads N,
// --simd scalar|sse2.
int main(int argc, char** argv) {
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetsRoot("/pack/");
    files.setWritablePath("/data/");
    engine::Audio::setCurrent(std::make_unique<engine::WebAudio>());
    choosePixelKernels(argumentAfter(argc, argv, "--simd"));
    engine::installScreenRenderer();
    const int renderThreads = std::atoi(argumentAfter(argc, argv, "--render-threads").c_str());
    if (renderThreads > 0) engine::ScreenRenderer::instance().setRenderThreads(renderThreads);

    qzhost::DesktopBridge::Settings settings;
    const std::string ads = argumentAfter(argc, argv, "--ads");
    if (ads == "deny") settings.ads = qzhost::AdAnswer::Deny;
    if (ads == "silent") settings.ads = qzhost::AdAnswer::Silent;
    host().bridge = std::make_unique<qzhost::DesktopBridge>(settings);
    host().bridge->install();
    host().bridge->tellLanguage(argumentAfter(argc, argv, "--lang"));

    host().app = createGameApplication();
    if (!host().app->applicationDidFinishLaunching()) {
        engine::logError("HOST: the game did not start");
        jsFailed("the game did not start");
        return 1;
    }
    engine::log("HOST: web, audio '%s'", engine::Audio::current().name());
    waitForStartPictures();
    emscripten_set_main_loop(onAnimationFrame, 0, false);
    return 0;
}
