// Downloads through the browser (emscripten's fetch, a synchronous request on the update
// manager's own thread, which is a web worker). The browser follows redirects itself, unseen: the
// pinned origins are checked on the address asked for, and the page's same-origin rules guard the
// rest. A body is handed over whole once it has arrived, so the size limit and the cancel flag are
// looked at before and after the request, not during it.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/update/HttpFetcher.h"

namespace engine {

HttpFetcher::HttpFetcher(const std::atomic<bool>& cancelled, FetchTimeouts timeouts,
                         const PinnedOrigins* origins)
    : cancelled_(cancelled), timeouts_(timeouts), origins_(origins) {}

bool HttpFetcher::fetch(const std::string& url, std::uint64_t maxBytes, const Sink& sink,
                        std::string& error) const {
    const std::string origin = originOf(url);
    if (origin.empty()) {
        error = "not an http(s) address: " + url;
        return false;
    }
    if (origins_ && !origins_->allows(url)) {
        error = "refused " + url + ": not the update server";
        return false;
    }
    if (cancelled_.load()) {
        error = "cancelled";
        return false;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attributes.timeoutMSecs = static_cast<unsigned long>(timeouts_.connectMs + timeouts_.stallSeconds * 1000);
    emscripten_fetch_t* transfer = emscripten_fetch(&attributes, url.c_str());
    if (!transfer) {
        error = "cannot start a transfer";
        return false;
    }
    const unsigned short status = transfer->status;
    const std::uint64_t size = transfer->numBytes;
    bool ok = false;
    if (cancelled_.load()) {
        error = "cancelled";
    } else if (status == 0) {
        error = "no answer from " + origin;
    } else if (status < 200 || status >= 300) {
        error = "HTTP status " + std::to_string(status);
    } else if (size > maxBytes) {
        error = "more than the expected " + std::to_string(maxBytes) + " bytes";
    } else if (size > 0 && !sink(transfer->data, static_cast<std::size_t>(size))) {
        error = "cannot store the download";
    } else {
        ok = true;
    }
    emscripten_fetch_close(transfer);
    return ok;
}

}  // namespace engine
