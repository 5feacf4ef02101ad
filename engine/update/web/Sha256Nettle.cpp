// SHA-256 through nettle, the small library the browser build carries instead of libcrypto.
#include <nettle/sha2.h>

#include "engine/update/Sha256.h"

namespace engine {

struct Sha256::Context {
    sha256_ctx digest;
};

Sha256::Sha256() : context_(new Context) { sha256_init(&context_->digest); }

Sha256::~Sha256() { delete context_; }

void Sha256::add(const void* data, std::size_t size) {
    sha256_update(&context_->digest, size, static_cast<const std::uint8_t*>(data));
}

void Sha256::finish(unsigned char digest[32]) { sha256_digest(&context_->digest, SHA256_DIGEST_SIZE, digest); }

}  // namespace engine
