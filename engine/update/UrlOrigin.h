// The origin of an address (scheme, host and port), which pins the update to the server the
// shipped manifest names: every later address, redirects included, must have one of its origins.
#pragma once

#include <string>
#include <vector>

namespace engine {

// "https://host:443" for "https://Host/a/b" (scheme and host in lower case, the port always
// written); empty when the address is not http(s) with a host, or does not parse.
std::string originOf(const std::string& url);

// The origins that may serve the update: those of the shipped manifest's addresses, http ones
// only when that manifest itself is served over http (a local server).
struct PinnedOrigins {
    std::vector<std::string> allowed;
    bool allows(const std::string& url) const;
};

}  // namespace engine
