/*
 * Uses the kernel's file size limit to make writes fail or kill the writer part-way, and lists a
 * directory so a test can see what was left behind.
 */
#include "FaultInjection.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

namespace qztest {

DiskFullAfter::DiskFullAfter(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) ADD_FAILURE() << "cannot read the file size limit";
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    // Only the soft limit drops; the unchanged hard limit lets the destructor raise it again.
    small.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) ADD_FAILURE() << "cannot set the file size limit";
}

DiskFullAfter::~DiskFullAfter() {
    // The limit goes back before the handler, so SIGXFSZ is still ignored while the small limit
    // holds.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

int killedDuringWrite(const std::function<void()>& save, rlim_t bytes) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &small);
        save();
        // Leaves without running the exit handlers and stdio flushes inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run the save in a child process";
        return 0;
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qztest
