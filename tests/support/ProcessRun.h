// Runs a program of the build (qzdraw) as a child process, for tests that check it from outside:
// its exit status and everything it printed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qztest {

struct RunResult {
    int status = -1;     // exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

// Starts `program` with `args`, its output going to `outputPath`; `env` entries "NAME=value" are
// set, "NAME" alone is unset. `workingDir` (when not empty) is the child's working directory.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& outputPath,
                   const std::string& workingDir = "");

// Waits for it; a run that takes longer than `limitSeconds` is killed and counts as a test failure.
RunResult finishProgram(pid_t child, const std::string& outputPath, int limitSeconds = 60);

}  // namespace qztest
