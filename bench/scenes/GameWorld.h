// GameWorld: the game on the real engine as the desktop host runs it headless, for one benchmark
// process: the generated content pack as the assets, a fresh writable directory (removed at the
// end), the settings store in it, the silent audio backend, the screen renderer drawing every
// frame into the 1334 x 750 framebuffer, and an empty first scene. Touches go through the event
// dispatcher between frames, as the host delivers them.
#pragma once

#include <string>

#include "engine/scene/Director.h"
#include "engine/base/Math.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Node;
class SilentAudio;
}  // namespace engine

namespace scenebench {

constexpr int kScreenWidth = 1334;
constexpr int kScreenHeight = 750;

class GameWorld {
public:
    // EmptyScene: the game's one-time data set-up done (as the first scene does it) and an empty
    // scene running. HostOnly: only what the host sets up before it launches the game.
    enum class Start { EmptyScene, HostOnly };
    explicit GameWorld(Start start = Start::EmptyScene);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // One frame, as the host steps it.
    void frame();
    void frames(int count);
    void runFor(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.999)); }

    void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 1);
    void tap(engine::Vec2 at, int finger = 1);
    // Taps the middle of a node, in screen coordinates.
    void tap(const engine::Node* node, int finger = 1);

    // Runs frames until the running scene is a T (a scene change fades for 0.5 s), at most
    // `seconds`; nullptr when it did not come.
    template <typename T>
    T* waitForScene(double seconds = 2.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (auto* scene = dynamic_cast<T*>(director.runningScene()); scene && !director.nextScene())
                return scene;
            frame();
        }
        return nullptr;
    }

    const std::string& writable() const { return writable_; }
    // What the screen renderer took in the last frame (the visit and the CpuBackend's execution):
    // the rest of a frame is input, the scheduler (updates, actions, timers) and scene changes.
    double lastRenderMs() const { return lastRenderMs_; }

    engine::Director& director = engine::Director::instance();

private:
    std::string root_;
    std::string writable_;
    engine::SilentAudio* audio_ = nullptr;
    double lastRenderMs_ = 0;
};

// The pack the build generated (or $QZ_PACK_DIR), ending in "/".
std::string packDir();

}  // namespace scenebench
