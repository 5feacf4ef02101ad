// The engine log: printf-style, one line per call, to standard error and, when the host asks,
// appended to a file. Lines carry no level; subsystems prefix a tag ("PNG: ...").
#pragma once

#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Also appends every line to `path` (empty path: stop). Returns false when the file cannot be opened.
bool setLogFile(const std::string& path);

// Sends lines to standard error or not (tests that provoke errors keep their output quiet).
void setLogToStderr(bool enabled);

// Keeps the last lines in memory so tests can check what was logged. Off by default.
void setLogCapture(bool enabled);
std::vector<std::string> capturedLogLines();
void clearCapturedLog();

}  // namespace engine
