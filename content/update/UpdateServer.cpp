/*
 * Checks the base address once, on construction, and makes it end in "/", so the address getters
 * can simply append their names.
 */
#include "content/update/UpdateServer.h"

#include <stdexcept>

namespace content {

UpdateServer::UpdateServer(std::string baseUrl) : base_(std::move(baseUrl)) {
    auto refuse = [this](const char* why) {
        throw std::invalid_argument("update server '" + base_ + "': " + why);
    };
    std::size_t scheme = base_.rfind("http://", 0) == 0 ? 7 : base_.rfind("https://", 0) == 0 ? 8 : 0;
    if (scheme == 0) refuse("not an http:// or https:// address");
    if (base_.size() == scheme || base_[scheme] == '/') refuse("no host");
    for (char c : base_) {
        // Where char is signed, bytes above 0x7f are negative and without the cast would be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) refuse("a blank or a control character");
        if (c == '?' || c == '#') refuse("a query or a fragment");
    }
    if (base_.back() != '/') base_ += '/';
}

}  // namespace content
