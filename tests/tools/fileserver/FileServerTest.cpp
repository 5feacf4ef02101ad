// The static file server, asked over a plain socket: which request targets it serves (percent
// escapes and queries understood), which it refuses because they could leave the served directory,
// and that a paced body arrives whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fileserver/FileServer.h"
#include "tests/support/TempDir.h"

namespace {

// Runs a real FileServer on a port the system picks and talks to it through a bare client socket,
// so that request targets reach it exactly as written, with no client library tidying up dots or
// escapes first. Both tests put files in a temporary directory, start the server on it, send
// request lines through ask() and compare the status and body that come back. The first walks a
// table of targets and then checks the request count; the second sends a body at a limited pace.
struct Answer {
    // Stays 0 when the connection fails or the reply is not HTTP/1.1, which matches no expected
    // status.
    int status = 0;
    std::string body;
};

Answer ask(int port, const std::string& requestLine) {
    Answer answer;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return answer;
    }
    const std::string request = requestLine + "\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    // Reads until the server closes the connection and ignores Content-Length, so this relies on
    // the server answering one request per connection.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, got);
    ::close(fd);
    const std::size_t end = reply.find("\r\n\r\n");
    if (reply.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return answer;
    // "HTTP/1.1 " is nine characters long, so the three digits of the status start at index 9.
    answer.status = std::stoi(reply.substr(9, 3));
    answer.body = reply.substr(end + 4);
    return answer;
}

TEST(FileServer, ServesFilesOfItsDirectoryAndRefusesEverythingElse) {
    qztest::TempDir dir;
    std::filesystem::create_directories(dir.file("served/sub"));
    qztest::writeRaw(dir.file("served/a.txt"), "hello");
    qztest::writeRaw(dir.file("served/sub/b c.txt"), "spaced");
    // Lies beside the served directory, not in it: a target that climbed out would come back as
    // 200 with "outside".
    qztest::writeRaw(dir.file("secret.txt"), "outside");
    qztools::FileServer server(dir.file("served"));
    ASSERT_TRUE(server.listening());

    struct Case {
        std::string requestLine;
        int status;
        std::string body;
    };
    // 404 is for well-formed paths that name no regular file, 400 for targets or methods refused
    // before the disk is looked at.
    const std::vector<Case> cases = {
        {"GET /a.txt HTTP/1.1", 200, "hello"},
        {"GET /a.txt?v=2 HTTP/1.1", 200, "hello"},
        {"GET /sub/b%20c.txt HTTP/1.1", 200, "spaced"},
        {"GET /sub%2Fb%20c.txt HTTP/1.1", 200, "spaced"},
        {"GET /missing.txt HTTP/1.1", 404, ""},
        {"GET /sub/ HTTP/1.1", 404, ""},  // a directory is not a file
        {"GET /../secret.txt HTTP/1.1", 400, ""},
        {"GET /%2e%2e/secret.txt HTTP/1.1", 400, ""},
        {"GET /sub/..%2F..%2Fsecret.txt HTTP/1.1", 400, ""},
        {"GET /sub%5C..%5C..%5Csecret.txt HTTP/1.1", 400, ""},
        {"GET /a.txt%00.png HTTP/1.1", 400, ""},
        {"GET /a%zz HTTP/1.1", 400, ""},
        {"GET a.txt HTTP/1.1", 400, ""},
        {"POST /a.txt HTTP/1.1", 400, ""},
    };
    for (const Case& c : cases) {
        const Answer answer = ask(server.port(), c.requestLine);
        EXPECT_EQ(answer.status, c.status) << c.requestLine;
        EXPECT_EQ(answer.body, c.body) << c.requestLine;
    }
    // The three are the plain GET, the one with ?v=2 and the refused POST; "GET a.txt" has no
    // leading slash, so it is not counted under this name.
    EXPECT_EQ(server.requests("a.txt"), 3) << "counted by path, without the query, refused or not";
}

TEST(FileServer, APacedBodyArrivesWhole) {
    qztest::TempDir dir;
    std::string bytes;
    // 7 and 256 share no factor, so the bytes run through all 256 values, zeros and line ends
    // included, before repeating.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
    qztest::writeRaw(dir.file("paced.bin"), bytes);
    qztools::FileServerOptions options;
    // The 1000 bytes go out as 300, 300, 300 and 100.
    options.bytesPerSecond = 3000;  // 300-byte chunks
    qztools::FileServer server(dir.path(), options);
    const Answer answer = ask(server.port(), "GET /paced.bin HTTP/1.1");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, bytes);
}

}  // namespace
