// The script executor's frame stepping.
#include "ScriptExecutor.h"

#include <cmath>

#include "DesktopBridge.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ScreenRenderer.h"
#include "game/core/JavaApi.h"

namespace qzhost {

using Kind = ScriptCommand::Kind;

// Plays a parsed script by turning commands into per-frame input. beforeFrame() pulls commands in
// order, and start() either queues work in plan_ or waitFrames_, or acts at once. Queued work is
// used up one frame per call before the next command is read, so commands never overlap. The
// bridge is held by reference and must outlive the executor.
ScriptExecutor::ScriptExecutor(std::vector<ScriptCommand> commands, std::string name,
                               const DesktopBridge& bridge)
    : commands_(std::move(commands)), name_(std::move(name)), bridge_(bridge) {}

// Latches Failed, so later beforeFrame() calls stop at their first check. beforeFrame() returns
// the status directly, while start() drops it and returns false.
ScriptExecutor::Status ScriptExecutor::fail(const ScriptCommand& cmd, const std::string& message) {
    failure_ = name_ + ":" + std::to_string(cmd.line) + ": " + message;
    finalStatus_ = Status::Failed;
    return finalStatus_;
}

// Loops until something needs a frame or the script ends, so several commands that take no frame
// can run within one call.
ScriptExecutor::Status ScriptExecutor::beforeFrame() {
    if (finalStatus_ != Status::Running) return finalStatus_;
    engine::Director& director = engine::Director::instance();
    for (;;) {
        if (!plan_.empty()) {
            dispatchInputFrame(plan_.front(), director.eventDispatcher());
            plan_.pop_front();
            return Status::Running;
        }
        // A wait of n frames gives n Running returns; the following command starts on the call
        // after those.
        if (waitFrames_ > 0) {
            --waitFrames_;
            return Status::Running;
        }
        if (next_ >= commands_.size()) return finalStatus_ = Status::Finished;

        const ScriptCommand& cmd = commands_[next_];
        // Tested before next_ advances, so the same screenshot command is met again on the next
        // call.
        if (cmd.kind == Kind::Screenshot && !engine::ScreenRenderer::instance().framebuffer()) {
            // Nothing drawn yet: let one frame run first, then take the shot (or give up).
            if (waitingForFirstFrame_)
                return fail(cmd, "screenshot: nothing has been drawn yet (is a scene running?)");
            // Never cleared: the whole script gets one such extra frame.
            waitingForFirstFrame_ = true;
            return Status::Running;
        }
        ++next_;
        if (cmd.kind == Kind::Quit) return finalStatus_ = Status::Quit;
        if (!start(cmd)) return finalStatus_;
    }
}

bool ScriptExecutor::start(const ScriptCommand& cmd) {
    switch (cmd.kind) {
        case Kind::Wait:
            // Rounds to the nearest frame: with an interval of 1/60 s, 0.5 s gives 30. Less than
            // half a frame gives 0, and the next command runs in the same call.
            waitFrames_ = std::lround(cmd.seconds / engine::Director::kFrameInterval);
            return true;
        case Kind::Tap:
            plan_ = planTap(cmd.points[0], 0);
            return true;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: {
            const engine::TouchPhase phase = cmd.kind == Kind::Down   ? engine::TouchPhase::Began
                                             : cmd.kind == Kind::Move ? engine::TouchPhase::Moved
                                                                      : engine::TouchPhase::Ended;
            // A single frame with one phase; the touch stays down across later commands until an
            // up with the same id.
            InputFrame frame;
            frame.touches.push_back({phase, {{cmd.touchId, cmd.points[0]}}});
            plan_.push_back(frame);
            return true;
        }
        case Kind::Drag:
        case Kind::Path:
            plan_ = planStroke(cmd.points, cmd.seconds, 0);
            return true;
        case Kind::Pinch:
            plan_ = planPinch(cmd.points[0], cmd.factor, cmd.seconds, 0, 1);
            return true;
        case Kind::Key:
            plan_ = planKey(cmd.key);
            return true;
        case Kind::Host:
            // The closure owns copies of the three strings, so it does not depend on cmd when it
            // runs.
            engine::Director::instance().runOnEngineThread(
                [a = cmd.a, b = cmd.b, c = cmd.c] { JavaApi::javaCallback(a, b, c); });
            return true;
        case Kind::Screenshot:
            if (!engine::ScreenRenderer::instance().saveScreenshot(cmd.file)) {
                fail(cmd, "screenshot: could not write '" + cmd.file + "'");
                return false;
            }
            engine::log("HOST: screenshot %s", cmd.file.c_str());
            return true;
        case Kind::ExpectEvent: {
            // Checked once, without waiting: an event that takes frames to arrive needs a wait
            // command before this one.
            if (bridge_.hasSent(cmd.a, cmd.b, cmd.c)) return true;
            std::string message = "expect-event: the game has not sent (\"" + cmd.a + "\", \"" + cmd.b +
                                  "\", \"" + cmd.c + "\")";
            const std::vector<HostEvent>& events = bridge_.events();
            if (events.empty()) {
                message += "; it has sent no event yet";
            } else {
                // The latest few are usually enough to see what went wrong.
                message += "; its latest events:";
                // With 8 events this starts at index 3 and lists 3 to 7. The size test keeps the
                // unsigned subtraction from wrapping when there are fewer than 5.
                std::size_t from = events.size() > 5 ? events.size() - 5 : 0;
                for (std::size_t i = from; i < events.size(); ++i)
                    message += " (\"" + events[i].a + "\", \"" + events[i].b + "\", \"" + events[i].c + "\")";
            }
            fail(cmd, message);
            return false;
        }
        // beforeFrame() returns on Quit before calling start(), so this case only completes the
        // switch.
        case Kind::Quit:
            return true;
    }
    return true;
}

}  // namespace qzhost
