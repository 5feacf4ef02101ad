// SceneStates: each measured scene as one small set-up function that drives the game, through
// the real scene flow, touches and frames, into the scene's heaviest state, and the input the
// child keeps giving in that state frame after frame (a finger scribbling, a list being flung).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"

namespace scenebench {

// Runs before every frame of the measured state; may be empty.
using FrameInput = std::function<void()>;

struct SceneState {
    std::string name;
    std::string what;
    // Drives the world into the state. False, with the reason in `note`, when the scene cannot
    // get there; on success `note` may say which state it is (the picture, how much is filled).
    std::function<bool(GameWorld& world, FrameInput& input, std::string& note)> enter;
    // Timed frames, for a state that lasts only so long (0: the benchmark's default).
    int frames = 0;
    // Frames run before the timing starts (none for a state that lasts only so long).
    int warmUpFrames = 60;
};

const std::vector<SceneState>& sceneStates();
// nullptr for an unknown name.
const SceneState* findSceneState(const std::string& name);
// Enters `state` and runs its warm-up frames with its input. False, with the reason in `note`,
// when the scene cannot get there.
bool enterWarm(const SceneState& state, GameWorld& world, FrameInput& input, std::string& note);

// A fast, wide scribble over the open middle of the screen: one point per frame, about 40 points
// apart, as a child's finger moves in a quick back-and-forth colouring motion.
class Scribble {
public:
    engine::Vec2 next();

private:
    int step_ = 0;
};

// A finger flicking a carousel again and again: down on `from`, 15 frames of 40 points to the
// left, up, then 45 frames of coasting.
class Flicks {
public:
    explicit Flicks(engine::Vec2 from) : from_(from) {}
    void next(GameWorld& world);

private:
    engine::Vec2 from_;
    int frame_ = 0;
};

}  // namespace scenebench
