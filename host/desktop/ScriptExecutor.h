// Runs a parsed input script against the engine, one frame at a time: before each frame the host
// calls beforeFrame(), which dispatches that frame's input and carries out the commands that take
// no frame (host answers, screenshots, event checks) on the way to the next one that does.
//
// Frames per command: wait S = S seconds of frames; tap and key back = 2 (down / up); down, move,
// up = 1; drag, path, pinch over S seconds = 1 (down) + max(1, S * 60) moves + 1 (up).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Gestures.h"
#include "Script.h"

namespace qzhost {

class DesktopBridge;

class ScriptExecutor {
public:
    enum class Status {
        Running,   // run the frame
        Finished,  // every command has run; nothing for this frame
        Quit,      // a quit command: end the run
        Failed     // a command failed; see failure()
    };

    // `name` labels messages (the script's path); `bridge` holds the events the game has sent.
    ScriptExecutor(std::vector<ScriptCommand> commands, std::string name, const DesktopBridge& bridge);

    Status beforeFrame();
    const std::string& failure() const { return failure_; }

private:
    // Starts one command; false when the command failed (failure_ is set).
    bool start(const ScriptCommand& cmd);
    Status fail(const ScriptCommand& cmd, const std::string& message);

    std::vector<ScriptCommand> commands_;
    std::string name_;
    const DesktopBridge& bridge_;
    std::size_t next_ = 0;
    InputPlan plan_;
    long waitFrames_ = 0;
    bool waitingForFirstFrame_ = false;
    Status finalStatus_ = Status::Running;
    std::string failure_;
};

}  // namespace qzhost
