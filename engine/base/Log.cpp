/*
 * Turns each printf-style call into one string, then writes that string under a single mutex to
 * whichever outputs are on: standard error, an append-mode file and an in-memory list. The setters
 * change the same shared state under the same mutex, so an output cannot be switched halfway
 * through a line. A failed assertion takes the same route and then aborts the process.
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
    bool capture = false;
    std::vector<std::string> captured;
};

LogState& state() {
    // Built on first use, so code that logs while other statics are being constructed still finds
    // a working state.
    static LogState s;
    return s;
}

constexpr std::size_t kMaxCapturedLines = 1000;

}  // namespace

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (length < 0) return;
    std::string line;
    // vsnprintf reports the length the full text needs, without the terminator: 1023 still fits
    // the buffer, 1024 takes the second pass.
    if (static_cast<std::size_t>(length) < sizeof stackBuffer) {
        line.assign(stackBuffer, static_cast<std::size_t>(length));
    } else {
        line.resize(static_cast<std::size_t>(length));
        // The first pass used up the argument list, so it has to be started again.
        va_start(args, format);
        std::vsnprintf(line.data(), line.size() + 1, format, args);
        va_end(args);
    }
    // One call is one line, whatever the caller put at its end.
    while (!line.empty() && line.back() == '\n') line.pop_back();

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    if (s.capture) {
        if (s.captured.size() == kMaxCapturedLines) s.captured.erase(s.captured.begin());
        s.captured.push_back(std::move(line));
    }
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The old file is already closed here, so a failed open leaves file logging off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void setLogCapture(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.capture = enabled;
    if (!enabled) s.captured.clear();
}

std::vector<std::string> capturedLogLines() {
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
    log("ASSERT: %s (%s) at %s:%d", message, condition, file, line);
    std::abort();
}
}  // namespace detail

}  // namespace engine
