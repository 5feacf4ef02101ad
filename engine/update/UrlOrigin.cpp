// Pinned origins, whichever parser finds an address's origin.
#include "engine/update/UrlOrigin.h"

#include <algorithm>

namespace engine {

bool PinnedOrigins::allows(const std::string& url) const {
    std::string origin = originOf(url);
    return !origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

}  // namespace engine
