// What every transport shares: collecting a text body and escaping names for a URL.
#include "engine/update/HttpFetcher.h"

namespace engine {

// Gathers a download into a string through a sink that appends each chunk, and percent-escapes
// names byte by byte. The text is cleared first but filled as data arrives, so after a failure it
// can hold part of the body.
bool HttpFetcher::fetchText(const std::string& url, std::uint64_t maxBytes, std::string& text,
                            std::string& error) const {
    text.clear();
    return fetch(
        url, maxBytes,
        [&text](const char* data, std::size_t size) {
            text.append(data, size);
            return true;
        },
        error);
}

std::string HttpFetcher::escapePath(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // Unsigned, so bytes from 0x80 up shift to an index of 8 to 15, not a negative one. A space
    // (0x20) becomes "%20".
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

}  // namespace engine
