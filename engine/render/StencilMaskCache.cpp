/*
 * Keeps captured stencil masks under a key built from everything that decides a stencil write's
 * bits. A caller asks find first; a second miss on the same key sets remember, and the caller then
 * captures the mask and hands it to store. Both build the key before taking mutex_, which guards
 * masks_, seen_ and bytes_ together.
 */
#include "engine/render/StencilMaskCache.h"

#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Bounds seen_, where a write that changes every frame leaves a new key each time.
constexpr std::size_t kMaxSeen = 256;

// Keys compare bit patterns, so 0.0 and -0.0 count as different; that costs a miss, never a wrong
// mask.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::size_t StencilMaskCache::KeyHash::operator()(const Key& key) const {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the words
    for (std::uint32_t word : key) hash = (hash ^ word) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
}

StencilMaskCache::Key StencilMaskCache::keyOf(const DrawCommand& write, std::uint64_t targetSerial) {
    Key key{};
    std::size_t at = 0;
    auto put64 = [&](std::uint64_t value) {
        key[at++] = static_cast<std::uint32_t>(value);
        key[at++] = static_cast<std::uint32_t>(value >> 32);
    };
    const Texture2D* texture = write.texture;
    put64(targetSerial);
    put64(texture ? texture->serial() : 0);
    put64(texture ? texture->contentVersion() : 0);
    key[at++] = texture ? static_cast<std::uint32_t>(texture->filter()) : 0;
    // Three values share one word: 4 vertices, stencilBit 2 and alpha 255 give 0xFF0204.
    key[at++] = static_cast<std::uint32_t>(write.vertexCount) | static_cast<std::uint32_t>(write.stencilBit) << 8 |
                static_cast<std::uint32_t>(write.color.a) << 16;
    key[at++] = static_cast<std::uint32_t>(static_cast<std::int32_t>(write.alphaThreshold));
    // The key has room for four vertices at most; with fewer, the remaining words stay zero.
    for (int i = 0; i < write.vertexCount; ++i) {
        const DrawVertex& v = write.vertices[i];
        for (float value : {v.position.x, v.position.y, v.texCoord.x, v.texCoord.y}) key[at++] = bitsOf(value);
    }
    return key;
}

std::shared_ptr<const StencilMaskCache::Mask> StencilMaskCache::find(const DrawCommand& write,
                                                                     std::uint64_t targetSerial, bool& remember) {
    const Key key = keyOf(write, targetSerial);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = masks_.find(key);
    if (found != masks_.end()) {
        remember = false;
        // The caller shares ownership, so the mask outlives a clear of masks_ by another thread's
        // store.
        return found->second;
    }
    remember = seen_.count(key) > 0;
    if (!remember) {
        if (seen_.size() >= kMaxSeen) seen_.clear();
        seen_.insert(key);
    }
    return nullptr;
}

void StencilMaskCache::store(const DrawCommand& write, std::uint64_t targetSerial, std::shared_ptr<const Mask> mask) {
    const std::size_t size = mask->set.size();
    if (size > kMaxBytes) return;
    const Key key = keyOf(write, targetSerial);
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.erase(key);
    if (bytes_ + size > kMaxBytes) {
        masks_.clear();  // the stencils of earlier scenes and poses: made again if still drawn
        bytes_ = 0;
    }
    // Two bands may store the same write; only the insert that succeeds adds to bytes_.
    if (masks_.emplace(key, std::move(mask)).second) bytes_ += size;
}

}  // namespace engine
