// A small static HTTP/1.1 file server on 127.0.0.1: one thread, GET only, one request per
// connection, files served from a directory. It serves content updates to the game on this machine
// (the update tests, qzserve for the update demo). Chosen paths can fail, be cut off half way or
// stall, and every request is counted by path. It stops when it is destroyed, and by default also
// after a bounded number of requests or after a minute, so a test that forgets it cannot hang.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace qztools {

struct FileServerOptions {
    int port = 0;                       // 0: an ephemeral port
    int maxRequests = 500;              // 0: no limit
    std::chrono::seconds lifetime{60};  // 0: no limit
    // Bodies go out at about this pace (0: as fast as the connection takes them), so a person
    // watching a download on this machine can see its progress.
    std::size_t bytesPerSecond = 0;
    // Called on the server thread after each answer, with the requested path and the status sent.
    std::function<void(const std::string& path, int status)> onRequest;
};

class FileServer {
public:
    enum class Fault {
        None,
        Fail,      // 500 Internal Server Error
        Truncate,  // announces the whole length, sends half, closes the connection
        Stall,     // announces the whole length, sends half, then waits until the server stops
        Endless,   // announces no length and sends the file over and over until the client hangs up
    };

    explicit FileServer(std::string root, FileServerOptions options = {});
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // False when the port could not be bound; nothing is served then.
    bool listening() const { return thread_.joinable(); }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" + path
    std::string url(const std::string& path = "") const;

    void setFault(const std::string& path, Fault fault);
    // Answers `path` with "302 Found" to `location` instead of serving it.
    void setRedirect(const std::string& path, const std::string& location);
    int requests(const std::string& path) const;
    int totalRequests() const;

    // A port on 127.0.0.1 nobody listens on (bound, then closed again).
    static int unusedPort();

private:
    void serve();
    void answer(int client);
    int send(int client, const std::string& path);
    void sendBody(int client, const std::string& body);
    void sendEndlessly(int client, const std::string& body);
    Fault faultFor(const std::string& path) const;

    std::string root_;
    FileServerOptions options_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::string> redirects_;
    std::map<std::string, int> counts_;
    int total_ = 0;
    std::thread thread_;
};

}  // namespace qztools
