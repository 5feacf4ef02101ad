// libcurl transfers driven through a multi handle, so the loop can look at the cancel flag every
// few tens of milliseconds instead of waiting for libcurl's once-a-second progress call.
#include "engine/update/HttpFetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

// Fetches one URL per call and hands the body to the caller's sink piece by piece. fetch keeps a
// Transfer on its stack and gives libcurl two callbacks that share it: beforeRequest vets the
// address, and onBody enforces the byte limit and feeds the sink. A callback can only abort, so it
// leaves its reason in the Transfer, and fetch turns that into the error text after the handles
// are released.
constexpr int kPollMs = 50;

struct Transfer {
    const HttpFetcher::Sink* sink;
    std::uint64_t maxBytes;
    const PinnedOrigins* origins;
    CURL* easy;
    std::string refusedUrl;  // a request to an origin that is not pinned
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool sinkRefused = false;
};

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    // Checked before the sink sees the bytes, so the sink never gets more than maxBytes in total:
    // with a limit of 100 and 90 received, a piece of 20 is dropped whole. Returning less than
    // size makes libcurl fail the transfer.
    if (transfer.received + size > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.received += size;
    if (!(*transfer.sink)(data, size)) {
        transfer.sinkRefused = true;
        return 0;
    }
    return size;
}

// Called before each request, redirects included, with the address about to be asked.
int beforeRequest(void* user, char*, char*, int, int) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    char* url = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &url);
    // Without a pinned list every address passes; with one, a request whose address libcurl cannot
    // give is refused too.
    if (!transfer.origins || (url && transfer.origins->allows(url))) return CURL_PREREQFUNC_OK;
    transfer.refusedUrl = url ? url : "?";
    return CURL_PREREQFUNC_ABORT;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpFetcher::HttpFetcher(const std::atomic<bool>& cancelled, FetchTimeouts timeouts,
                         const PinnedOrigins* origins)
    : cancelled_(cancelled), timeouts_(timeouts), origins_(origins) {
    initialiseCurlOnce();
}

bool HttpFetcher::fetch(const std::string& url, std::uint64_t maxBytes, const Sink& sink,
                        std::string& error) const {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        error = "cannot start a transfer";
        return false;
    }
    Transfer transfer{&sink, maxBytes, origins_, easy, {}};
    char curlError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
    // Less than 1 byte a second for stallSeconds ends the transfer. No limit is set on the total
    // time, so a slow download that keeps moving may finish.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeouts_.stallSeconds);
    // Lets libcurl refuse early when the server announces a length; onBody still counts, for
    // responses that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, beforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl_multi_add_handle(multi, easy);

    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done && !cancelled_.load()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        // Wakes on socket activity or after kPollMs, which bounds how long a cancel goes unseen
        // while the transfer is idle.
        if (!done) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    long status = 0;
    // The status must be read while the easy handle still exists.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    if (!done) {
        error = "cancelled";
        return false;
    }
    // The callbacks' own reasons come first, because each such abort also leaves a general libcurl
    // error in result.
    if (!transfer.refusedUrl.empty()) {
        error = "refused " + transfer.refusedUrl + ": not the update server";
    } else if (transfer.tooLarge) {
        error = "more than the expected " + std::to_string(maxBytes) + " bytes";
    } else if (transfer.sinkRefused) {
        error = "cannot store the download";
    } else if (result != CURLE_OK) {
        error = curlError[0] ? curlError : curl_easy_strerror(result);
    } else if (status != 0 && (status < 200 || status >= 300)) {
        // FAILONERROR already turns 400 and above into a libcurl error, so this catches the rest,
        // such as a 304.
        error = "HTTP status " + std::to_string(status);
    } else {
        return true;
    }
    return false;
}

}  // namespace engine
