// StencilMaskCache: the stencil bits a clipping node's stencil set in a target, kept while nothing
// that decides them changes, so a clip whose stencil does not move is not sampled and thresholded
// again in every frame that redraws it (the guided drawing's pieces, each clipped to its artwork).
//
// A stencil write's bits depend only on the draw (its corners, texture coordinates, texture and
// the texture's content version and filter, its alpha and threshold, the bit): the key holds all
// of them and the target's serial. Which part of the target a list is executed in (a band, a
// damaged rectangle) only limits where the bits land, so a mask captured from a whole write serves
// every part. A write is remembered the second time it is seen unchanged, so stencils that move
// every frame (a view shrinking) pay nothing for it. At most kMaxBytes of masks are kept. Safe to
// use from the bands of a frame at once; a lookup allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/PixelRect.h"

namespace engine {

class StencilMaskCache {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // 1 in `set` (row by row over `rect`) where the write set its bit.
    struct Mask {
        PixelRect rect;
        std::vector<std::uint8_t> set;
    };

    // The mask of this write, or null. `remember` then says whether to capture the write's mask
    // and store it (it was seen unchanged before).
    std::shared_ptr<const Mask> find(const DrawCommand& write, std::uint64_t targetSerial, bool& remember);
    void store(const DrawCommand& write, std::uint64_t targetSerial, std::shared_ptr<const Mask> mask);

private:
    // Serials, version, filter, counts, threshold, then four corners of position and texture
    // coordinate, as 32-bit words.
    static constexpr std::size_t kKeyWords = 2 + 2 + 2 + 1 + 1 + 1 + 4 * 4;
    using Key = std::array<std::uint32_t, kKeyWords>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key keyOf(const DrawCommand& write, std::uint64_t targetSerial);

    std::mutex mutex_;
    std::unordered_map<Key, std::shared_ptr<const Mask>, KeyHash> masks_;
    std::unordered_set<Key, KeyHash> seen_;  // seen once, not stored yet
    std::size_t bytes_ = 0;
};

}  // namespace engine
