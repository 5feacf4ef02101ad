// SHA-256 through libcrypto's EVP interface.
#include "engine/update/Sha256.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>

namespace engine {

Sha256::Sha256() : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_, EVP_sha256(), nullptr); }

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::add(const void* data, std::size_t size) { EVP_DigestUpdate(context_, data, size); }

std::string Sha256::finishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_, digest, &length);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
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
