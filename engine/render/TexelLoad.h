// TexelLoad: the texels of a texture being decoded away from the engine thread. The texture knows
// its size (and so can be placed, sized and laid out) at once; its texels are decoded by the
// background worker, and whoever needs them first takes them: a draw or a read that comes before
// the worker has finished waits for it, or decodes them itself when the worker has not started
// (it may be busy with a save). So a texture is never drawn, read or compared before its texels
// are there, and what is drawn is exactly what loading it at once would have drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/ZeroedAllocator.h"

namespace engine {

class TexelLoad {
public:
    // Fills the texels (width · height words); false when the data cannot be decoded.
    using Decode = std::function<bool(TexelBuffer& texels)>;

    explicit TexelLoad(Decode decode) : decode_(std::move(decode)) {}

    // On the worker: decodes now, unless the texels were taken (or are being decoded) already.
    void decodeAhead();
    // The decoded texels, waited for or decoded here; false when decoding failed. Once only.
    bool take(TexelBuffer& texels);
    // The texture went before anyone needed its texels: the worker has nothing left to do.
    void abandon();

private:
    enum class State { queued, decoding, decoded, taken };
    // Runs the decode with the lock released (so a waiting draw is not held by the lock).
    TexelBuffer decodeUnlocked(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable decoded_;
    State state_ = State::queued;
    bool ok_ = false;
    bool abandoned_ = false;
    Decode decode_;  // dropped once run, with the file bytes it holds
    TexelBuffer texels_;
};

}  // namespace engine
