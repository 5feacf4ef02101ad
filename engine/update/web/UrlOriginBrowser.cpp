// Address origins through the browser's own URL parser, the one fetch uses.
#include <emscripten.h>

#include <cstdlib>

#include "engine/update/UrlOrigin.h"

namespace engine {
namespace {

// A malloc'ed "scheme://host:port" (the default port written out), or null.
EM_JS(char*, browserOriginOf, (const char* url), {
    let parsed;
    try {
        parsed = new URL(UTF8ToString(url));
    } catch (e) {
        return 0;
    }
    const scheme = parsed.protocol.replace(':', '').toLowerCase();
    if ((scheme !== 'http' && scheme !== 'https') || !parsed.hostname) return 0;
    const port = parsed.port || (scheme === 'https' ? '443' : '80');
    const text = scheme + '://' + parsed.hostname.toLowerCase() + ':' + port;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

}  // namespace

std::string originOf(const std::string& url) {
    char* origin = browserOriginOf(url.c_str());
    if (!origin) return {};
    std::string copy(origin);
    std::free(origin);
    return copy;
}

}  // namespace engine
