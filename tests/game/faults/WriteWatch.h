// WriteWatch: inotify on a folder, to time kills inside a save's writes.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace faults {

// Watches a folder for a write starting (a file whose name begins with `started` is made) and
// finishing (a file is renamed to `finished`).
class WriteWatch {
public:
    WriteWatch(const std::string& folder, std::string started, std::string finished)
        : fd_(inotify_init1(IN_NONBLOCK)), startPrefix_(std::move(started)), finishName_(std::move(finished)) {
        inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~WriteWatch() { ::close(fd_); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Waits up to `seconds` for the temporary file (started) or the rename (finished). Both
    // events may come in one read: each is remembered once seen.
    bool waitFor(bool finished, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!(finished ? finished_ : started_) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "";
                started_ |= (event->mask & IN_CREATE) && name.rfind(startPrefix_, 0) == 0;
                finished_ |= (event->mask & IN_MOVED_TO) && name == finishName_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return finished ? finished_ : started_;
    }

private:
    int fd_;
    std::string startPrefix_;
    std::string finishName_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace faults
