// HTTP(S) downloads for the update manager, run on its background thread with libcurl. Each
// transfer has a connect time-out and a stall time-out (too little data for too long), refuses
// more bytes than the caller allows, whether or not the server announced a length, follows a few
// redirects (HTTP and HTTPS only, and only to the pinned origins when there are any) and stops
// within a fraction of a second once the shared cancel flag is set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/update/UrlOrigin.h"

namespace engine {

struct FetchTimeouts {
    long connectMs = 10000;
    long stallSeconds = 20;  // aborts when less than 1 byte/s arrives for this long
};

class HttpFetcher {
public:
    // Receives the body in order; returning false aborts the transfer.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    // With `origins`, every request (the first and each redirect) must go to one of them.
    HttpFetcher(const std::atomic<bool>& cancelled, FetchTimeouts timeouts,
                const PinnedOrigins* origins = nullptr);

    // True when the whole body arrived with a success status. Otherwise `error` says why.
    bool fetch(const std::string& url, std::uint64_t maxBytes, const Sink& sink, std::string& error) const;
    bool fetchText(const std::string& url, std::uint64_t maxBytes, std::string& text,
                   std::string& error) const;

    // Percent-escapes each '/'-separated part of a relative name for use in a URL.
    static std::string escapePath(const std::string& name);

private:
    const std::atomic<bool>& cancelled_;
    FetchTimeouts timeouts_;
    const PinnedOrigins* origins_;
};

}  // namespace engine
