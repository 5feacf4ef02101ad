// The engine log: printf-style, one line per call, to standard error and, when the host asks,
// appended to a file. Subsystems prefix a tag ("PNG: ...").
//
// Every line has a level. Debug lines trace what the game is doing (a step shown, a scene set up);
// info lines report a state a user may want to know (which pack was read); warnings are bad or
// missing content that falls back as documented; errors are failures the user will notice (a save
// that was not written). Standard error shows info and above unless the host lowers the threshold
// (qzdraw --verbose); the log file and the test capture keep every level.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));  // info
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "debug", "info", "warning", "error".
const char* logLevelName(LogLevel level);

// Also appends every line, of every level, to `path`, each after its level's name (empty path:
// stop). Returns false when the file cannot be opened.
bool setLogFile(const std::string& path);

// Sends lines to standard error or not (tests that provoke errors keep their output quiet).
void setLogToStderr(bool enabled);
// The lowest level standard error shows (default Info). Warnings and errors show there with
// their level's name in front.
void setStderrLogLevel(LogLevel level);

// Keeps the last lines in memory so tests can check what was logged. Off by default.
struct LogEntry {
    LogLevel level;
    std::string text;
};
void setLogCapture(bool enabled);
std::vector<std::string> capturedLogLines();
std::vector<LogEntry> capturedLogEntries();
void clearCapturedLog();

}  // namespace engine
