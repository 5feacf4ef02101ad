// Streaming SHA-256, for checking downloaded and installed files: OpenSSL's libcrypto underneath
// (Sha256Openssl.cpp), nettle in the browser build (web/Sha256Nettle.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const void* data, std::size_t size);
    // Lower-case hex of everything added; the hasher is spent afterwards.
    std::string finishHex();

private:
    struct Context;  // the library's digest state, kept out of this header
    void finish(unsigned char digest[32]);

    Context* context_;
};

// Size and hash of the file at `path`; false when it cannot be read.
bool hashFile(const std::string& path, std::uint64_t& size, std::string& hex);

}  // namespace engine
