// qzserve: serves a directory on 127.0.0.1 until it is interrupted, one line per request, so a
// content update can be tried out on this machine.
//   qzserve [--port N] [--rate BYTES_PER_SECOND] DIRECTORY
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/fileserver/FileServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: qzserve [--port N] [--rate BYTES_PER_SECOND] DIRECTORY\n");
    return 2;
}

// A whole number in [low, high], or -1.
long number(const char* text, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 0, rate = 0;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if ((port = number(argv[++i], 1, 65535)) < 0) return usage();
        } else if (arg == "--rate" && i + 1 < argc) {
            if ((rate = number(argv[++i], 1, 1L << 30)) < 0) return usage();
        } else if (root.empty() && arg.rfind("--", 0) != 0) {
            root = arg;
        } else {
            return usage();
        }
    }
    if (root.empty()) return usage();
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "qzserve: no directory '%s'\n", root.c_str());
        return 1;
    }

    // Blocked before the server thread starts, so only sigwait below sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    qztools::FileServerOptions options;
    options.port = static_cast<int>(port);
    options.bytesPerSecond = static_cast<std::size_t>(rate);
    options.maxRequests = 0;
    options.lifetime = std::chrono::seconds(0);
    options.onRequest = [](const std::string& path, int status) {
        std::printf("qzserve: %d /%s\n", status, path.c_str());
        std::fflush(stdout);
    };
    qztools::FileServer server(root, options);
    if (!server.listening()) {
        std::fprintf(stderr, "qzserve: cannot listen on 127.0.0.1 port %ld\n", port);
        return 1;
    }
    std::printf("qzserve: serving %s at %s\n", root.c_str(), server.url().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
