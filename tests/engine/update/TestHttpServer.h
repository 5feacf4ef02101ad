// A small HTTP/1.1 server for the update tests: one thread on 127.0.0.1 and an ephemeral port,
// GET only, one request per connection, files served from a prepared directory. Chosen paths can
// fail, be cut off half way or stall, and every request is counted by path. It stops when it is
// destroyed, after a bounded number of requests, or after a minute, whichever comes first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace qztest {

class TestHttpServer {
public:
    enum class Fault {
        None,
        Fail,      // 500 Internal Server Error
        Truncate,  // announces the whole length, sends half, closes the connection
        Stall,     // announces the whole length, sends half, then waits until the server stops
    };

    explicit TestHttpServer(std::string root);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" + path
    std::string url(const std::string& path = "") const;

    void setFault(const std::string& path, Fault fault);
    int requests(const std::string& path) const;
    int totalRequests() const;

    // A port on 127.0.0.1 nobody listens on (bound, then closed again).
    static int unusedPort();

private:
    void serve();
    void answer(int client);
    Fault faultFor(const std::string& path) const;

    std::string root_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> counts_;
    int total_ = 0;
    std::thread thread_;
};

}  // namespace qztest
