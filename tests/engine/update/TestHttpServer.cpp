// The update tests' HTTP server: POSIX sockets, poll with a short time-out so stopping is quick.
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace qztest {
namespace {

// Serves the files under a root folder over HTTP on the loopback address, one connection at a
// time, from a background thread. The constructor binds the port and starts the thread; the
// destructor raises the stop flag, wakes a stalled answer and joins. Tests set faults and read
// request counts while the thread runs, so both maps and the total are guarded by one mutex.
constexpr int kMaxRequests = 500;
// Together with the request limit this ends the serving loop by itself; later connections get no
// answer.
constexpr auto kLifetime = std::chrono::seconds(60);

void sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return instead of a SIGPIPE that would end the test process.
        ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) return;
        sent += static_cast<std::size_t>(done);
    }
}

int boundSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname() then reads back. On failure the
    // result is -1 and the caller's port is unchanged.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

TestHttpServer::TestHttpServer(std::string root) : root_(std::move(root)) {
    listener_ = boundSocket(port_);
    // Already listening when the constructor returns, so early connections queue until the thread
    // accepts them.
    if (listener_ >= 0 && ::listen(listener_, 16) == 0) thread_ = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
    {
        // Setting the flag under the mutex keeps a stalled answer from missing the wake-up between
        // its check and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The thread polls the listener, so the socket is closed only after the join.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

int TestHttpServer::unusedPort() {
    int port = 0;
    int fd = boundSocket(port);
    // Closed without ever listening, so a connection to this port is normally refused.
    if (fd >= 0) ::close(fd);
    return port;
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void TestHttpServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = fault;
}

TestHttpServer::Fault TestHttpServer::faultFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(path);
    return it == faults_.end() ? Fault::None : it->second;
}

int TestHttpServer::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int TestHttpServer::totalRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

void TestHttpServer::serve() {
    auto deadline = std::chrono::steady_clock::now() + kLifetime;
    while (!stopping_ && totalRequests() < kMaxRequests && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{listener_, POLLIN, 0};
        // The wait of 20 ms bounds how long a stop goes unnoticed while idle.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // Two seconds per read, so that a silent client cannot hold up the only thread.
        timeval timeout{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        answer(client);
        ::close(client);
    }
}

void TestHttpServer::answer(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream line(head);
    std::string method, target;
    line >> method >> target;
    // Drops the leading slash: "/a/b.zip" becomes "a/b.zip", the form used for faults and counts.
    std::string path = target.empty() ? "" : target.substr(1);
    {
        // Counts failed requests too. The lock has to end before faultFor(), which takes the same
        // mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[path];
        ++total_;
    }
    Fault fault = faultFor(path);
    // Joined without a separator, so the root has to end in one.
    std::ifstream file(root_ + path, std::ios::binary);
    bool servable =
        method == "GET" && path.find("..") == std::string::npos && file.good() && fault != Fault::Fail;
    if (!servable) {
        const char* status = fault == Fault::Fail ? "500 Internal Server Error" : "404 Not Found";
        sendAll(client,
                std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string body = content.str();
    // Announces the full length even when a fault cuts the body, so the client can tell that bytes
    // are missing.
    sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
    if (fault == Fault::None) {
        sendAll(client, body);
        return;
    }
    // Half, rounded down: 500 of 1001 bytes.
    sendAll(client, body.substr(0, body.size() / 2));
    if (fault == Fault::Stall) {
        // The wait gives up the mutex, so counts stay readable during the stall; it ends after ten
        // seconds or when the server stops.
        std::unique_lock<std::mutex> lock(mutex_);
        stopped_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_.load(); });
    }
}

}  // namespace qztest
