// HTTP(S) downloads for the update manager, run on its background thread with libcurl. Each
// transfer has a connect time-out and a stall time-out (too little data for too long), refuses
// more bytes than the caller allows, follows a few redirects (HTTP and HTTPS only) and stops
// within a fraction of a second once the shared cancel flag is set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct FetchTimeouts {
    long connectMs = 10000;
    long stallSeconds = 20;  // aborts when less than 1 byte/s arrives for this long
};

class HttpFetcher {
public:
    // Receives the body in order; returning false aborts the transfer.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    HttpFetcher(const std::atomic<bool>& cancelled, FetchTimeouts timeouts);

    // True when the whole body arrived with a success status. Otherwise `error` says why.
    bool fetch(const std::string& url, std::uint64_t maxBytes, const Sink& sink, std::string& error) const;
    bool fetchText(const std::string& url, std::uint64_t maxBytes, std::string& text,
                   std::string& error) const;

    // Percent-escapes each '/'-separated part of a relative name for use in a URL.
    static std::string escapePath(const std::string& name);

private:
    const std::atomic<bool>& cancelled_;
    FetchTimeouts timeouts_;
};

}  // namespace engine
