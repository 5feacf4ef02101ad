// Streaming SHA-256 (OpenSSL's libcrypto underneath), for checking downloaded and installed files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct evp_md_ctx_st;  // OpenSSL's digest context, kept out of this header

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
    ::evp_md_ctx_st* context_;
};

// Size and hash of the file at `path`; false when it cannot be read.
bool hashFile(const std::string& path, std::uint64_t& size, std::string& hex);

}  // namespace engine
