// The hex form of a digest and the hash of a file, whichever library digests.
#include "engine/update/Sha256.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

std::string Sha256::finishHex() {
    unsigned char digest[32];
    finish(digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

bool hashFile(const std::string& path, std::uint64_t& size, std::string& hex) {
    // Only a regular file is an installed asset: a link or a device in its place (which could
    // stream for ever) counts as nothing installed.
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    Sha256 hasher;
    size = 0;
    unsigned char buffer[64 * 1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        hasher.add(buffer, got);
        size += got;
    }
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok) hex = hasher.finishHex();
    return ok;
}

}  // namespace engine
