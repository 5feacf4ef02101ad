// ReplayExport: the making of a work as an animated WebP of at most kLongestSeconds, for the
// export of the child's work: about ten times as fast as it was made, faster when that would run
// longer, on the white page, at half size, ending on the finished picture.
#pragma once

#include <string>

class WorkReplay;

namespace ReplayExport {

constexpr double kLongestSeconds = 10.0;
constexpr double kSpeed = 10.0;
constexpr int kFramesPerSecond = 10;
// The finished picture stays this long at the end (inside the longest length).
constexpr double kFinalHoldSeconds = 1.0;

// Plays `replay` from its start (a fresh one: a replay never goes back) into `path`, written
// atomically. Runs on the engine thread and takes about a second for a long drawing. False, with
// a log line, when the work cannot be shown or the file cannot be written.
bool writeWebP(WorkReplay& replay, int width, int height, const std::string& path);

}  // namespace ReplayExport
