// Input scripts: a text file of commands that drive a run of qzdraw frame by frame, so that a
// session can be replayed without a person at the mouse (format: docs/input-script.md).
//
// The whole file is parsed before anything runs; a bad line stops the run there, naming the line.
// Coordinates are design points, origin bottom-left, y up.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/events/KeyboardListener.h"

namespace qzhost {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Path,
        Pinch,
        Key,
        Host,
        Screenshot,
        ExpectEvent,
        Quit
    };

    Kind kind = Kind::Wait;
    int line = 0;                      // 1-based, for messages
    double seconds = 0.0;              // wait, drag, path, pinch
    int touchId = 0;                   // down, move, up
    std::vector<engine::Vec2> points;  // tap, down/move/up: 1; drag: 2; path: 2 or more; pinch: the centre
    double factor = 1.0;               // pinch: final distance over initial distance
    std::string a, b, c;               // host, expect-event
    std::string file;                  // screenshot
    engine::KeyCode key = engine::KeyCode::Back;  // key
};

struct ScriptParseResult {
    bool ok = false;
    std::vector<ScriptCommand> commands;
    std::string error;  // "NAME:LINE: what is wrong", when !ok
};

// `name` labels the script in the error message (usually its path).
ScriptParseResult parseScript(const std::string& text, const std::string& name);

// Splits one line into words: blanks separate them, "double quotes" keep blanks and may be empty,
// \" and \\ escape inside quotes, and an unquoted word starting with # ends the line. False (with
// `error` set) for an unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace qzhost
