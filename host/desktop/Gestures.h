// Gestures as frame-by-frame input: a tap, a stroke, a pinch or a key press becomes a queue of
// frames, each holding what the host reports to the engine just before that frame runs. The
// script executor plays them, and the window turns the mouse wheel into pinches with them.
#pragma once

#include <deque>
#include <vector>

#include "engine/base/Math.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/Touch.h"

namespace engine {
class EventDispatcher;
}

namespace qzhost {

struct InputFrame {
    struct TouchBatch {
        engine::TouchPhase phase;
        std::vector<engine::TouchPoint> points;
    };
    std::vector<TouchBatch> touches;
    bool hasKey = false;
    engine::KeyCode key = engine::KeyCode::Back;
    bool keyPressed = false;
};
using InputPlan = std::deque<InputFrame>;

// Half the distance between the two fingers when a pinch starts, in design points.
constexpr float kPinchStartHalfDistance = 100.0f;

// Frames that `seconds` of movement take at the engine's fixed frame: at least one.
int movementFrames(double seconds);

// Down, and up on the next frame.
InputPlan planTap(engine::Vec2 at, int id);
// Down at the first point, one move per frame through the points (spaced by distance along the
// line, the last move on the last point), up at the last point on the frame after.
InputPlan planStroke(const std::vector<engine::Vec2>& points, double seconds, int id);
// Two fingers on a horizontal line through `centre`, kPinchStartHalfDistance from it, moving
// apart (factor > 1) or together (factor < 1) until their distance is `factor` times the first;
// reported together in every frame.
InputPlan planPinch(engine::Vec2 centre, double factor, double seconds, int idA, int idB);
// Pressed, and released on the next frame.
InputPlan planKey(engine::KeyCode key);

void dispatchInputFrame(const InputFrame& frame, engine::EventDispatcher& dispatcher);

}  // namespace qzhost
