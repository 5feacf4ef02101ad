/*
 * Runs a program as a child process in two steps, so that a test can act while it runs. The first
 * step forks and sends the child's output to a file; the second waits for the exit, then reads
 * that same file. Both must therefore be given the same output path, and the second must be called
 * to reap the child.
 */
#include "tests/support/ProcessRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TempDir.h"

namespace qztest {

pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& outputPath,
                   const std::string& workingDir) {
    pid_t child = fork();
    if (child == 0) {
        int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        for (const std::string& e : env) {
            std::size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        // Leaves by _exit so that the child never runs the test process's exit handlers.
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
        // execv takes non-const strings and a list ended by null, hence the copies.
        std::vector<std::string> copies = args;
        std::string name = program;
        std::vector<char*> argv{name.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(name.c_str(), argv.data());
        // Reached only when execv failed; the test sees status 127.
        _exit(127);
    }
    return child;
}

RunResult finishProgram(pid_t child, const std::string& outputPath, int limitSeconds) {
    RunResult result;
    int raw = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (;;) {
        pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child. It did not exit normally, so status stays -1.
            waitpid(child, &raw, 0);
            ADD_FAILURE() << "the program did not finish within " << limitSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.output = readRaw(outputPath);
    return result;
}

}  // namespace qztest
