// The input-script parser: words per line, then one command per line checked for its arguments.
#include "Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace qzhost {

// Fills `words` afresh on each call; a blank line or a comment gives success with no words. '#'
// starts a comment only where a word would begin, so a#b is one word. On failure `words` may hold
// those read before the fault.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    // getline removes only the newline, so a file with Windows line ends leaves '\r' on each line;
    // treating it as a blank keeps it out of the last word.
    auto isBlank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        if (line[i] == '#') break;
        std::string word;
        // Quotes let a word hold blanks or '#', and let it be empty: "" still becomes a word and
        // counts as an argument.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash. Before any other
                // character it is kept, so "a\n" stays a, backslash, n.
                if (ch == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) ch = line[i++];
                word += ch;
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // A quoted word ends at its closing quote: "a"b would be two words glued, which is
            // almost surely a typo.
            if (i < n && !isBlank(line[i])) {
                error = "a quoted word must be followed by a blank";
                return false;
            }
        } else {
            while (i < n && !isBlank(line[i])) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

// Longest gesture (drag, path, pinch) and longest wait, in seconds.
constexpr double kMaxGestureSeconds = 60.0;
// One day; at 60 frames a second that is 5,184,000 frames, well within an int.
constexpr double kMaxWaitSeconds = 86400.0;

// The whole word must be a finite number. Unlike a length in seconds, it may be negative here;
// seconds() and FACTOR add their own limits.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

bool parseTouchId(const std::string& word, int& out) {
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // Where long is wider than int, a value can be read without a range error and still not fit,
    // so it is compared with INT_MAX before the cast.
    if (errno != 0 || end != word.c_str() + word.size() || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// One line's words into a command; an empty string means success, anything else is the message.
std::string parseCommand(const std::vector<std::string>& words, ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    // Needs at least one word; parseScript() skips empty lines before it calls this.
    const std::string& name = words[0];
    // The name is not counted, so words[1] is the first argument. The helpers below index `words`
    // without a bounds check, which is why each command checks its argument count before it reads
    // any.
    const std::size_t args = words.size() - 1;

    auto wantArgs = [&](std::size_t count, const char* usage) -> std::string {
        if (args == count) return {};
        return name + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments") + " (" +
               usage + "), got " + std::to_string(args);
    };
    auto number = [&](std::size_t index, const char* what, double& out) -> std::string {
        if (parseNumber(words[index], out)) return {};
        return name + ": " + what + " '" + words[index] + "' is not a number";
    };
    // A gesture is planned frame by frame before it starts, so its length is bounded; a wait
    // costs nothing but is bounded too, so its frame count stays a sensible whole number.
    auto seconds = [&](std::size_t index, double& out) -> std::string {
        std::string e = number(index, "SECONDS", out);
        // The limit follows the command's name: 60 seconds for gestures, a day for "wait". A value
        // exactly at the limit is accepted.
        const double limit = name == "wait" ? kMaxWaitSeconds : kMaxGestureSeconds;
        if (e.empty() && out < 0.0) e = name + ": SECONDS must not be negative";
        if (e.empty() && out > limit)
            e = name + ": SECONDS must be at most " + std::to_string(static_cast<int>(limit));
        return e;
    };
    auto point = [&](std::size_t index) -> std::string {
        double x = 0.0, y = 0.0;
        std::string e = number(index, "X", x);
        if (e.empty()) e = number(index + 1, "Y", y);
        // The point is added only when both coordinates were read. Points keep the order of the
        // calls, so a drag has its start first and its end second.
        if (e.empty()) cmd.points.push_back({static_cast<float>(x), static_cast<float>(y)});
        return e;
    };
    std::string e;

    if (name == "wait") {
        cmd.kind = Kind::Wait;
        // The pattern used throughout: store the helper's message in `e` and return it if it is
        // not empty, so the first problem on a line is the one reported.
        if (!(e = wantArgs(1, "wait SECONDS")).empty()) return e;
        return seconds(1, cmd.seconds);
    }
    if (name == "tap") {
        cmd.kind = Kind::Tap;
        if (!(e = wantArgs(2, "tap X Y")).empty()) return e;
        return point(1);
    }
    if (name == "down" || name == "move" || name == "up") {
        cmd.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
        if (!(e = wantArgs(3, (name + " ID X Y").c_str())).empty()) return e;
        if (!parseTouchId(words[1], cmd.touchId))
            return name + ": ID '" + words[1] + "' is not a whole number >= 0";
        return point(2);
    }
    if (name == "drag") {
        cmd.kind = Kind::Drag;
        if (!(e = wantArgs(5, "drag X1 Y1 X2 Y2 SECONDS")).empty()) return e;
        if (!(e = point(1)).empty() || !(e = point(3)).empty()) return e;
        return seconds(5, cmd.seconds);
    }
    if (name == "path") {
        cmd.kind = Kind::Path;
        // One SECONDS and whole pairs make an odd count: 5 arguments are two points, 7 are three,
        // and 6 is refused. The loop below relies on this, as it reads words i and i + 1 together.
        if (args < 5 || (args - 1) % 2 != 0)
            return "path takes SECONDS and then two or more X Y pairs (path SECONDS X1 Y1 X2 Y2 ...), got " +
                   std::to_string(args) + " arguments";
        if (!(e = seconds(1, cmd.seconds)).empty()) return e;
        for (std::size_t i = 2; i < words.size(); i += 2)
            if (!(e = point(i)).empty()) return e;
        return {};
    }
    if (name == "pinch") {
        cmd.kind = Kind::Pinch;
        if (!(e = wantArgs(4, "pinch X Y FACTOR SECONDS")).empty()) return e;
        if (!(e = point(1)).empty()) return e;
        if (!(e = number(3, "FACTOR", cmd.factor)).empty()) return e;
        if (!(cmd.factor > 0.0)) return "pinch: FACTOR must be greater than 0";
        return seconds(4, cmd.seconds);
    }
    if (name == "key") {
        cmd.kind = Kind::Key;
        if (!(e = wantArgs(1, "key NAME")).empty()) return e;
        static const std::pair<const char*, engine::KeyCode> kKeys[] = {
            {"back", engine::KeyCode::Back},       {"tab", engine::KeyCode::Tab},
            {"backtab", engine::KeyCode::BackTab}, {"left", engine::KeyCode::Left},
            {"right", engine::KeyCode::Right},     {"up", engine::KeyCode::Up},
            {"down", engine::KeyCode::Down},       {"space", engine::KeyCode::Space},
            {"enter", engine::KeyCode::Enter},
        };
        // Names are compared exactly, so "Tab" is unknown. A key added to the table also belongs
        // in the message below, which lists them by hand.
        for (const auto& [keyName, code] : kKeys) {
            if (words[1] == keyName) {
                cmd.key = code;
                return {};
            }
        }
        return "key: unknown key '" + words[1] +
               "' (back, tab, backtab, left, right, up, down, space, enter)";
    }
    if (name == "host" || name == "expect-event") {
        cmd.kind = name == "host" ? Kind::Host : Kind::ExpectEvent;
        // All three fields must be present; one with nothing in it is written as "".
        if (!(e = wantArgs(3, (name + " A B C").c_str())).empty()) return e;
        cmd.a = words[1];
        cmd.b = words[2];
        cmd.c = words[3];
        return {};
    }
    if (name == "screenshot") {
        cmd.kind = Kind::Screenshot;
        if (!(e = wantArgs(1, "screenshot FILE")).empty()) return e;
        // A quoted empty word passes the argument count, so it needs a test of its own.
        if (words[1].empty()) return "screenshot: FILE is empty";
        cmd.file = words[1];
        return {};
    }
    if (name == "quit") {
        cmd.kind = Kind::Quit;
        return wantArgs(0, "quit");
    }
    return "unknown command '" + name + "'";
}

}  // namespace

// Reads the text to its end or to the first bad line. After an error `ok` stays false although
// `commands` holds the lines before it. A text with only blanks and comments succeeds with no
// commands.
ScriptParseResult parseScript(const std::string& text, const std::string& name) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file, as in "demo.txt:3: unterminated quote".
        ++lineNumber;
        std::string error;
        if (!splitScriptLine(line, words, error)) {
            result.error = name + ":" + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        if (words.empty()) continue;
        // A new command for each line, so no points or other fields carry over from the one
        // before.
        ScriptCommand cmd;
        cmd.line = lineNumber;
        error = parseCommand(words, cmd);
        if (!error.empty()) {
            result.error = name + ":" + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    result.ok = true;
    return result;
}

}  // namespace qzhost
