/*
 * Formats each log call into one line and hands it to standard error, a file and an in-memory
 * capture, as the settings allow. The public log functions all end in writeLine(), which shares
 * one mutex-guarded LogState with the setters, so a setting never changes halfway through a line.
 * Failed assertions also report through here before aborting.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/base/Assert.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    bool capture = false;
    std::vector<LogEntry> captured;
};

LogState& state() {
    static LogState s;
    return s;
}

constexpr std::size_t kMaxCapturedLines = 1000;

void writeLine(LogLevel level, const char* format, va_list args) {
    char stackBuffer[1024];
    va_list again;
    // The first vsnprintf uses up args, so a second pass over a long line needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    std::string line;
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof stackBuffer) {
        line.assign(stackBuffer, static_cast<std::size_t>(length));
    } else if (length >= 0) {
        // A length of 1023 still fits the stack buffer with its terminator; 1024 comes here and is
        // formatted again at its full size. The extra byte passed below is the string's own
        // terminator.
        line.resize(static_cast<std::size_t>(length));
        std::vsnprintf(line.data(), line.size() + 1, format, again);
    }
    va_end(again);
    if (length < 0) return;
    // One call is one line, whatever the caller put at its end.
    while (!line.empty() && line.back() == '\n') line.pop_back();

    LogState& s = state();
    // Locked only once the text is ready, so formatting never holds up other threads and lines do
    // not interleave.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr && level >= s.stderrLevel) {
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "%s: %s\n", logLevelName(level), line.c_str());
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s: %s\n", logLevelName(level), line.c_str());
        // Flushed line by line because abort() need not write out buffered output, and the
        // assertion message would be lost.
        std::fflush(s.file);
    }
    if (s.capture) {
        // Drops the oldest entry, so the capture holds the latest 1000 lines.
        if (s.captured.size() == kMaxCapturedLines) s.captured.erase(s.captured.begin());
        s.captured.push_back({level, std::move(line)});
    }
}

}  // namespace

// A macro, since va_start must run in the variadic function itself and name its last fixed
// parameter, `format`.
#define QZ_LOG_AT(level)            \
    va_list args;                   \
    va_start(args, format);         \
    writeLine(level, format, args); \
    va_end(args)

void logDebug(const char* format, ...) { QZ_LOG_AT(LogLevel::Debug); }
void log(const char* format, ...) { QZ_LOG_AT(LogLevel::Info); }
void logWarning(const char* format, ...) { QZ_LOG_AT(LogLevel::Warning); }
void logError(const char* format, ...) { QZ_LOG_AT(LogLevel::Error); }

#undef QZ_LOG_AT

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The previous file is already closed here, so a failed open leaves file logging off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void setStderrLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stderrLevel = level;
}

void setLogCapture(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.capture = enabled;
    if (!enabled) s.captured.clear();
}

std::vector<std::string> capturedLogLines() {
    std::vector<std::string> lines;
    // Moves out of a returned copy; the capture itself keeps its text.
    for (LogEntry& entry : capturedLogEntries()) lines.push_back(std::move(entry.text));
    return lines;
}

std::vector<LogEntry> capturedLogEntries() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.captured;
}

void clearCapturedLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captured.clear();
}

namespace detail {
void assertFailed(const char* condition, const char* message, const char* file, int line) {
    logError("ASSERT: %s (%s) at %s:%d", message, condition, file, line);
    std::abort();
}
}  // namespace detail

}  // namespace engine
