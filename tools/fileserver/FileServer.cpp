// The static file server: POSIX sockets, poll with a short time-out so stopping is quick.
#include "tools/fileserver/FileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/Hex.h"

namespace qztools {
namespace {

// False once the peer has gone.
bool sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of a SIGPIPE that would end the process.
        ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) return false;
        sent += static_cast<std::size_t>(done);
    }
    return true;
}

// Returns a socket bound to the loopback address but not yet listening, which the caller must
// close, or -1 with `port` left as it was. Port 0 lets the system choose, and getsockname then
// reports the number it chose.
int boundSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int reuse = 1;  // a demo server restarted at once finds its port still in TIME_WAIT
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// The relative path a request target names (query dropped, percent escapes decoded); nothing when
// it is malformed or could leave the served directory.
std::optional<std::string> relativePath(const std::string& target) {
    if (target.empty() || target[0] != '/') return std::nullopt;
    const std::size_t query = target.find('?');
    // The count leaves out the leading slash: for "/a.txt?v=2" the '?' is at 6, so five characters
    // from index 1 give "a.txt".
    const std::string raw = target.substr(1, query == std::string::npos ? std::string::npos : query - 1);
    std::string path;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            path += raw[i];
            continue;
        }
        std::uint8_t byte = 0;
        // Both digits must be there: "a%20" has size 4 and its '%' at 1, so 3 < 4 passes, while
        // "a%2" is refused.
        if (i + 2 >= raw.size() || !engine::parseHexBytes(&raw[i + 1], 1, &byte)) return std::nullopt;
        path += static_cast<char>(byte);
        i += 2;
    }
    // These checks run on the decoded path, so %2e%2e, %5C and %00 are caught like their plain
    // forms. Without the unsigned cast, bytes from 0x80 up would be negative where char is signed,
    // and UTF-8 names would be refused.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return std::nullopt;
    // Refuses two dots in a row anywhere, so a harmless name such as "a..b" is turned away too.
    if (path.find("..") != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace

FileServer::FileServer(std::string root, FileServerOptions options)
    : root_(std::move(root)), options_(std::move(options)) {
    // Paths are appended to root_ as plain strings, so it has to end in a slash.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
    port_ = options_.port;
    // port_ goes in as the port asked for and comes out as the one really bound, which port() and
    // url() report.
    listener_ = boundSocket(port_);
    // The thread starts last because serve() uses listener_ and the other members at once. If
    // binding or listening fails there is no thread, and listening() is false.
    if (listener_ >= 0 && ::listen(listener_, 16) == 0) thread_ = std::thread([this] { serve(); });
}

FileServer::~FileServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a paced or stalled answer cannot check the flag, miss the
        // notification and then sleep on.
        stopping_ = true;
    }
    stopped_.notify_all();
    // The thread must have ended before the listener is closed, since it still polls that
    // descriptor.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

// Returns 0 if no port could be bound.
int FileServer::unusedPort() {
    int port = 0;
    int fd = boundSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

// The path is inserted as it is, so the caller writes any escapes, as in "sub/b%20c.txt".
std::string FileServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// The key is the decoded path without its leading slash or query, as relativePath returns it. May
// be called while the server runs; Fault::None restores normal serving.
void FileServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = fault;
}

void FileServer::setRedirect(const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> lock(mutex_);
    redirects_[path] = location;
}

FileServer::Fault FileServer::faultFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(path);
    return it == faults_.end() ? Fault::None : it->second;
}

int FileServer::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int FileServer::totalRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

void FileServer::serve() {
    const auto deadline = std::chrono::steady_clock::now() + options_.lifetime;
    // The limits are checked between connections only, so an answer under way is finished first. A
    // connection that ends before its request head is complete does not count towards maxRequests.
    auto running = [&] {
        return !stopping_ && (options_.maxRequests == 0 || totalRequests() < options_.maxRequests) &&
               (options_.lifetime.count() == 0 || std::chrono::steady_clock::now() < deadline);
    };
    while (running()) {
        pollfd waiting{listener_, POLLIN, 0};
        // Wakes at least every 20 ms, so an idle server soon notices that it should stop.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // Connections are answered one after another on this thread, so a client that sends
        // nothing may hold up the others for only two seconds per read.
        timeval timeout{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        answer(client);
        ::close(client);
    }
}

void FileServer::answer(int client) {
    std::string head;
    char buffer[1024];
    // Reads up to the blank line that ends the headers, or until 8192 bytes have arrived; only the
    // method and target are used.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream line(head);
    std::string method, target;
    line >> method >> target;
    const std::optional<std::string> path = relativePath(target);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the answer is sent, so a client that has its reply already finds its
        // request in requests(). Refused targets share the empty key with "/".
        ++counts_[path.value_or("")];
        ++total_;
    }
    int status = 400;
    if (!path || method != "GET") {
        sendAll(client, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else {
        status = send(client, *path);
    }
    // Runs before serve() closes the connection, so a slow callback delays the end of the reply
    // for a client that reads until close.
    if (options_.onRequest) options_.onRequest(path.value_or(""), status);
}

int FileServer::send(int client, const std::string& path) {
    // Stays empty when there is no redirect, so setting an empty location switches one off. A
    // redirect wins over faults and needs no file.
    std::string location;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = redirects_.find(path);
        if (it != redirects_.end()) location = it->second;
    }
    if (!location.empty()) {
        sendAll(client, "HTTP/1.1 302 Found\r\nLocation: " + location +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return 302;
    }
    // faultFor locks mutex_ itself, so the lock above must be released by now: std::mutex is not
    // recursive.
    Fault fault = faultFor(path);
    std::error_code error;
    std::ifstream file;
    // The error_code form reports a missing path as false instead of throwing. Directories leave
    // the stream closed as well and end as 404.
    if (std::filesystem::is_regular_file(root_ + path, error)) file.open(root_ + path, std::ios::binary);
    // Fail gives 500 even without a file, while the other faults need one and otherwise give 404.
    if (!file.is_open() || fault == Fault::Fail) {
        const int status = fault == Fault::Fail ? 500 : 404;
        const char* text = status == 500 ? "500 Internal Server Error" : "404 Not Found";
        sendAll(client,
                std::string("HTTP/1.1 ") + text + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return status;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string body = content.str();
    if (fault == Fault::Endless) {
        sendEndlessly(client, body);
        return 200;
    }
    sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
    if (fault == Fault::None) {
        sendBody(client, body);
        return 200;
    }
    // Truncate and Stall have announced the full length by now: of "hello" only "he" goes out, and
    // the client is left waiting for three more bytes.
    sendAll(client, body.substr(0, body.size() / 2));
    if (fault == Fault::Stall) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting releases the mutex, so counts and faults stay usable from other threads. It ends
        // after ten seconds even if the server is not stopped, and no other connection is answered
        // meanwhile.
        stopped_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_.load(); });
    }
    return 200;
}

// A body delimited only by the end of the connection, which a client that reads everything waits
// for: it has to stop reading by itself. Bounded (the server's stop, 5 s, 64 MiB) so that a
// client without a limit of its own fails its test instead of filling the disk.
void FileServer::sendEndlessly(int client, const std::string& body) {
    if (!sendAll(client,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n"))
        return;
    // An empty file gets a filler chunk, since with a chunk of size 0 `sent` would never grow and
    // the client would receive nothing.
    const std::string chunk = body.empty() ? std::string(4096, 'x') : body;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (std::size_t sent = 0;
         sent < (64u << 20) && !stopping_ && std::chrono::steady_clock::now() < deadline;
         sent += chunk.size()) {
        if (!sendAll(client, chunk)) return;
    }
}

void FileServer::sendBody(int client, const std::string& body) {
    if (options_.bytesPerSecond == 0) {
        sendAll(client, body);
        return;
    }
    // A tenth of a second's worth at a time; stopping the server ends the pause at once.
    const std::size_t chunk = std::max<std::size_t>(1, options_.bytesPerSecond / 10);
    // The last step may run past the end, where substr cuts the chunk short. A rate below 10 still
    // sends one byte per round, so about ten bytes a second is the slowest pace.
    for (std::size_t sent = 0; sent < body.size(); sent += chunk) {
        sendAll(client, body.substr(sent, chunk));
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_.load(); }))
            return;
    }
}

}  // namespace qztools
