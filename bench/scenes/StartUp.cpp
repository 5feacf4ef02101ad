/*
 * Launches the game's delegate in a world with only the host set up, then steps frames until the
 * picture list is the running scene and a framebuffer exists.
 */
#include "StartUp.h"

#include "FrameStats.h"
#include "GameWorld.h"
#include "ResultLine.h"
#include "game/app/AppDelegate.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/follow/FollowSelectScene.h"

namespace scenebench {

namespace {

// Ends the wait with an error if the list never comes; at 60 frames a second this is 10 s of game
// time.
constexpr int kMaxFrames = 600;

}  // namespace

int runStartUp() {
    GameWorld world(GameWorld::Start::HostOnly);
    ResultLine line("startup");
    // Started after the host's set-up, which is therefore not counted. The watch is never reset,
    // so first_frame_ms includes launch_ms.
    Stopwatch watch;
    std::unique_ptr<AppDelegate> app = createGameApplication();
    if (!app->applicationDidFinishLaunching()) {
        line.add("error", "the game did not start").print();
        return 1;
    }
    const double launchMs = watch.elapsedMs();
    for (int frames = 1; frames <= kMaxFrames; ++frames) {
        world.frame();
        // The frame that switched to the list has drawn it.
        if (dynamic_cast<FollowSelectScene*>(world.director.runningScene()) &&
            engine::ScreenRenderer::instance().framebuffer()) {
            line.add("launch_ms", launchMs)
                .add("first_frame_ms", watch.elapsedMs())
                .add("frames", frames)
                .print();
            return 0;
        }
    }
    line.add("error", "the picture list was never shown").print();
    return 1;
}

}  // namespace scenebench
