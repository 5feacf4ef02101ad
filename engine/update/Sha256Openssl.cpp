// SHA-256 through libcrypto's EVP interface.
#include <openssl/evp.h>

#include "engine/update/Sha256.h"

namespace engine {

// Runs one SHA-256 per object: the constructor starts it, add feeds it bytes in order, and finish
// writes the 32 digest bytes, after which no more may be added.
struct Sha256::Context {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
};

Sha256::Sha256() : context_(new Context) { EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr); }

Sha256::~Sha256() {
    EVP_MD_CTX_free(context_->digest);
    delete context_;
}

void Sha256::add(const void* data, std::size_t size) { EVP_DigestUpdate(context_->digest, data, size); }

void Sha256::finish(unsigned char digest[32]) { EVP_DigestFinal_ex(context_->digest, digest, nullptr); }

}  // namespace engine
