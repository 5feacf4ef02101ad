// Gesture plans: the arithmetic of where each finger is in each frame.
#include "Gestures.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "engine/events/EventDispatcher.h"

namespace qzhost {

using engine::TouchPhase;
using engine::TouchPoint;
using engine::Vec2;

namespace {

// Turns a gesture into a queue of frames: a down or press frame, any moves, then an up or release
// frame. The plan functions only compute positions; nothing reaches the engine until
// dispatchInputFrame is given each frame in turn. Strokes and pinches both take their number of
// moves from movementFrames, so each lasts two frames longer than its movement.
InputFrame touchFrame(TouchPhase phase, std::vector<TouchPoint> points) {
    InputFrame frame;
    frame.touches.push_back({phase, std::move(points)});
    return frame;
}

float distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point `along` design points from the start of the polyline (clamped to its ends).
Vec2 pointAlong(const std::vector<Vec2>& points, float along) {
    // Takes each segment's length off `along` until the rest falls inside one. For points (0,0),
    // (10,0), (10,30) and along 20, the first segment leaves 10, and the second gives t = 10/30
    // and the point (10,10).
    for (std::size_t i = 1; i < points.size(); ++i) {
        float segment = distance(points[i - 1], points[i]);
        // A repeated point makes a segment of length zero, which is passed over because t would be
        // 0/0.
        if (along <= segment && segment > 0.0f) {
            float t = along / segment;
            return {points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                    points[i - 1].y + (points[i].y - points[i - 1].y) * t};
        }
        along -= segment;
    }
    return points.back();
}

}  // namespace

int movementFrames(double seconds) {
    long frames = std::lround(seconds / engine::Director::kFrameInterval);
    // The minimum of one also keeps the divisions by the move count in planStroke and planPinch
    // defined.
    return frames < 1 ? 1 : static_cast<int>(frames);
}

InputPlan planTap(Vec2 at, int id) {
    return {touchFrame(TouchPhase::Began, {{id, at}}), touchFrame(TouchPhase::Ended, {{id, at}})};
}

InputPlan planStroke(const std::vector<Vec2>& points, double seconds, int id) {
    InputPlan plan;
    if (points.empty()) return plan;
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) length += distance(points[i - 1], points[i]);
    const int moves = movementFrames(seconds);
    plan.push_back(touchFrame(TouchPhase::Began, {{id, points.front()}}));
    for (int i = 1; i <= moves; ++i) {
        // The last move lands exactly on the last point, whatever the rounding on the way.
        Vec2 at = i == moves ? points.back() : pointAlong(points, length * static_cast<float>(i) / moves);
        plan.push_back(touchFrame(TouchPhase::Moved, {{id, at}}));
    }
    plan.push_back(touchFrame(TouchPhase::Ended, {{id, points.back()}}));
    return plan;
}

InputPlan planPinch(Vec2 centre, double factor, double seconds, int idA, int idB) {
    auto fingers = [&](double halfDistance) {
        float h = static_cast<float>(halfDistance);
        return std::vector<TouchPoint>{{idA, {centre.x - h, centre.y}}, {idB, {centre.x + h, centre.y}}};
    };
    const double start = kPinchStartHalfDistance;
    const int moves = movementFrames(seconds);
    InputPlan plan;
    plan.push_back(touchFrame(TouchPhase::Began, fingers(start)));
    // The half distance grows or shrinks linearly: factor 2 over 4 moves puts each finger 125,
    // 150, 175 and 200 from the centre.
    for (int i = 1; i <= moves; ++i)
        plan.push_back(touchFrame(TouchPhase::Moved, fingers(start * (1.0 + (factor - 1.0) * i / moves))));
    plan.push_back(touchFrame(TouchPhase::Ended, fingers(start * factor)));
    return plan;
}

InputPlan planKey(engine::KeyCode key) {
    InputFrame press;
    press.hasKey = true;
    press.key = key;
    press.keyPressed = true;
    InputFrame release = press;
    release.keyPressed = false;
    return {press, release};
}

void dispatchInputFrame(const InputFrame& frame, engine::EventDispatcher& dispatcher) {
    // Touches go out first, batch by batch in stored order, then the key.
    for (const InputFrame::TouchBatch& batch : frame.touches)
        dispatcher.dispatchTouches(batch.phase, batch.points);
    if (frame.hasKey) dispatcher.dispatchKey(frame.key, frame.keyPressed);
}

}  // namespace qzhost
