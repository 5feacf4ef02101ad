// The input-script parser: every command with its arguments, comments and quoting, and bad lines
// reported with their line number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/Script.h"

namespace {

using qzhost::parseScript;
using qzhost::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Parses a script of one line and returns its single command. The checks are EXPECT rather than
// ASSERT because ASSERT returns from the function without a value and so needs a void one. When
// nothing was parsed, a default ScriptCommand comes back instead of an out-of-range read, and the
// caller's comparisons still run.
ScriptCommand parseOne(const std::string& line) {
    qzhost::ScriptParseResult r = parseScript(line + "\n", "t.qzs");
    EXPECT_TRUE(r.ok) << line << ": " << r.error;
    EXPECT_EQ(r.commands.size(), 1u) << line;
    return r.commands.empty() ? ScriptCommand{} : r.commands[0];
}

// Flattens the points to x, y, x, y so that a table row can hold a plain list of floats: the
// points (1, 2) and (3, 4) become 1, 2, 3, 4.
std::vector<float> coordinates(const ScriptCommand& c) {
    std::vector<float> out;
    for (const engine::Vec2& p : c.points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    // A row lists the fields a command leaves alone too: seconds 0, id 0 and factor 1 are what
    // they must hold then, so an argument stored in the wrong field shows up.
    struct Case {
        std::string line;
        Kind kind;
        std::vector<float> points;
        double seconds;
        int id;
        double factor;
        std::vector<std::string> strings;  // a, b, c or the file
    };
    // Values follow the order of the fields above, not of the script's arguments. "pinch 667 375
    // 0.5 1e-1" puts its third argument, 0.5, in factor (last number of the row) and its fourth,
    // 0.1, in seconds. The key rows check the kind alone; which key was read is tested in
    // KeyNamesGiveTheBackKeyAndTheFocusKeys.
    const std::vector<Case> cases = {
        {"wait 1.5", Kind::Wait, {}, 1.5, 0, 1, {}},
        {"tap 100 -20.5", Kind::Tap, {100, -20.5f}, 0, 0, 1, {}},
        {"down 3 10 20", Kind::Down, {10, 20}, 0, 3, 1, {}},
        {"move 3 11 21", Kind::Move, {11, 21}, 0, 3, 1, {}},
        {"up 0 12 22", Kind::Up, {12, 22}, 0, 0, 1, {}},
        {"drag 1 2 3 4 0.25", Kind::Drag, {1, 2, 3, 4}, 0.25, 0, 1, {}},
        {"path 2 0 0 10 0 10 10", Kind::Path, {0, 0, 10, 0, 10, 10}, 2, 0, 1, {}},
        {"pinch 667 375 0.5 1e-1", Kind::Pinch, {667, 375}, 0.1, 0, 0.5, {}},
        {"key back", Kind::Key, {}, 0, 0, 1, {}},
        {"key tab", Kind::Key, {}, 0, 0, 1, {}},
        {"host video 2 1", Kind::Host, {}, 0, 0, 1, {"video", "2", "1"}},
        {"host splash_over 2 \"\"", Kind::Host, {}, 0, 0, 1, {"splash_over", "2", ""}},
        {"expect-event level \"fd_a b\" 1", Kind::ExpectEvent, {}, 0, 0, 1, {"level", "fd_a b", "1"}},
        {"expect-event url \"say \\\"hi\\\" \\\\\" \"\"",
         Kind::ExpectEvent,
         {},
         0,
         0,
         1,
         {"url", "say \"hi\" \\", ""}},
        {"screenshot out/shot.png", Kind::Screenshot, {}, 0, 0, 1, {"out/shot.png"}},
        {"quit", Kind::Quit, {}, 0, 0, 1, {}},
        {"  \ttap 1 2   # a comment after the command", Kind::Tap, {1, 2}, 0, 0, 1, {}},
        {"host \"#\" b c", Kind::Host, {}, 0, 0, 1, {"#", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        ScriptCommand c = parseOne(k.line);
        EXPECT_EQ(c.kind, k.kind);
        // An exact comparison works because the coordinates in the table are whole numbers or
        // halves, which a float holds without rounding.
        EXPECT_EQ(coordinates(c), k.points);
        EXPECT_DOUBLE_EQ(c.seconds, k.seconds);
        EXPECT_EQ(c.touchId, k.id);
        EXPECT_DOUBLE_EQ(c.factor, k.factor);
        // Only the kinds that carry text fill this list; for the others it stays empty, as it is
        // in their rows. A new kind with text needs a branch here.
        std::vector<std::string> strings;
        if (c.kind == Kind::Screenshot)
            strings = {c.file};
        else if (c.kind == Kind::Host || c.kind == Kind::ExpectEvent)
            strings = {c.a, c.b, c.c};
        EXPECT_EQ(strings, k.strings);
    }
}

TEST(ScriptParser, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    // Six lines in all: a comment, an empty line, one of blanks, the tap ended by a carriage
    // return and newline, an indented comment, and quit. The carriage return must not become part
    // of the tap's last argument.
    qzhost::ScriptParseResult r =
        parseScript("# setup\n\n   \ntap 1 1\r\n  # indented comment\nquit", "t.qzs");
    ASSERT_TRUE(r.ok) << r.error;
    // ASSERT stops the test here, since the lines below index both commands.
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].kind, Kind::Tap);
    EXPECT_EQ(r.commands[0].line, 4);
    EXPECT_EQ(r.commands[1].kind, Kind::Quit);  // no newline at the end of the file
    EXPECT_EQ(r.commands[1].line, 6);
}

TEST(ScriptParser, BadLinesAreReportedWithTheirLineNumber) {
    struct Case {
        std::string line;
        std::string message;  // part of the error text
    };
    // Besides wrong counts and words, the rows cover values at the edge of what a number can be:
    // 1e999 overflows a double, 99999999999 does not fit in a 32-bit int, and 61 is just over the
    // limit of 60 for a gesture. A wait has a far higher limit, 86400.
    const std::vector<Case> cases = {
        {"jump 1 2", "unknown command 'jump'"},
        {"tap 1", "tap takes 2 arguments"},
        {"tap 1 2 3", "tap takes 2 arguments"},
        {"tap 1 y", "Y 'y' is not a number"},
        {"tap nan 2", "X 'nan' is not a number"},
        {"tap 1e999 2", "X '1e999' is not a number"},
        {"wait", "wait takes 1 argument"},
        {"wait -1", "SECONDS must not be negative"},
        {"wait 1s", "SECONDS '1s' is not a number"},
        {"down -1 2 3", "ID '-1' is not a whole number"},
        {"move 1.5 2 3", "ID '1.5' is not a whole number"},
        {"up 99999999999 2 3", "ID '99999999999' is not a whole number"},
        {"drag 1 2 3 4", "drag takes 5 arguments"},
        {"path 1 0 0", "path takes SECONDS and then two or more X Y pairs"},
        {"path 1 0 0 1 1 2", "path takes SECONDS and then two or more X Y pairs"},
        {"path x 0 0 1 1", "SECONDS 'x' is not a number"},
        {"pinch 1 2 0 1", "FACTOR must be greater than 0"},
        // A gesture is planned frame by frame up front: a million seconds would not fit in memory.
        {"drag 0 0 10 10 1000000", "SECONDS must be at most 60"},
        {"pinch 1 2 2 61", "SECONDS must be at most 60"},
        {"wait 1e300", "SECONDS must be at most 86400"},
        {"pinch 1 2 -2 1", "FACTOR must be greater than 0"},
        {"key home", "unknown key 'home'"},
        {"host a b", "host takes 3 arguments"},
        {"expect-event a b c d", "expect-event takes 3 arguments"},
        {"host \"a b c", "unterminated quote"},
        {"host \"a\"b c d", "a quoted word must be followed by a blank"},
        {"screenshot", "screenshot takes 1 argument"},
        {"screenshot \"\"", "FILE is empty"},
        {"quit now", "quit takes 0 arguments"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // Good lines around the bad one: the error names the bad line, and only it.
        qzhost::ScriptParseResult r =
            parseScript("wait 0\n# comment\n" + k.line + "\ntap 1 1\n", "dir/t.qzs");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.rfind("dir/t.qzs:3: ", 0), 0u) << r.error;
        // Only a part of the text is looked for, so the wording around it may change without
        // breaking the row.
        EXPECT_NE(r.error.find(k.message), std::string::npos) << r.error;
    }
}

TEST(ScriptParser, KeyNamesGiveTheBackKeyAndTheFocusKeys) {
    const qzhost::ScriptParseResult r = qzhost::parseScript(
        "key back\nkey tab\nkey backtab\nkey left\nkey right\nkey up\nkey down\n"
        "key space\nkey enter\n",
        "keys.qzs");
    ASSERT_TRUE(r.ok) << r.error;
    using engine::KeyCode;
    // In the order of the script's lines above; the loop pairs them by index.
    const std::vector<KeyCode> expected = {KeyCode::Back, KeyCode::Tab,   KeyCode::BackTab,
                                           KeyCode::Left, KeyCode::Right, KeyCode::Up,
                                           KeyCode::Down, KeyCode::Space, KeyCode::Enter};
    // Equal sizes must be certain before the loop, which indexes both lists.
    ASSERT_EQ(r.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.commands[i].key, expected[i]) << i;
}

}  // namespace
