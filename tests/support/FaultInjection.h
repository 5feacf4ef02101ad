// Faults for the save tests, made in ways that hold for root too (a read-only directory does not
// stop root): a disk that fills up after a few bytes, and a process killed in the middle of a write.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace qztest {

// While it lives, no file of this process can grow past `bytes`: a write beyond that fails with
// EFBIG (SIGXFSZ is ignored meanwhile), which is what a full disk does part-way through a file.
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes);
    ~DiskFullAfter();
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Runs `save` in a child process that SIGXFSZ kills once its file passes `bytes` (so the kill
// lands inside the write), and returns the signal that ended the child (0 if it exited).
int killedDuringWrite(const std::function<void()>& save, rlim_t bytes);

// The names in the directory, sorted.
std::vector<std::string> namesIn(const std::string& directory);

}  // namespace qztest
