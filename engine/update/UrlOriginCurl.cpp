// Address origins through libcurl's URL parser, the one that also makes the requests.
#include "engine/update/UrlOrigin.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Copies the text because libcurl allocates it and wants it back through curl_free. A part that is
// missing or fails comes back empty.
std::string part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string originOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string origin;
    // With no flags libcurl does not guess a scheme, so "host/a" fails here and gives an empty
    // origin.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        std::string scheme = lower(part(parsed, CURLUPART_SCHEME));
        std::string host = lower(part(parsed, CURLUPART_HOST));
        std::string port = part(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if ((scheme == "http" || scheme == "https") && !host.empty() && !port.empty())
            origin = scheme + "://" + host + ":" + port;
    }
    curl_url_cleanup(parsed);
    return origin;
}

}  // namespace engine
