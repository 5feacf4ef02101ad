/*
 * Runs a texture's decode once and gives its texels away once. decodeAhead does the work in
 * advance; take collects the result, waits for a decode under way, or decodes on its own thread
 * when none has begun.
 */
#include "engine/render/TexelLoad.h"

#include <utility>

namespace engine {

// Enter with the lock held; it is held again on return. Setting the state to decoding before
// unlocking keeps a second thread from starting the same decode.
TexelBuffer TexelLoad::decodeUnlocked(std::unique_lock<std::mutex>& lock) {
    state_ = State::decoding;
    Decode decode = std::move(decode_);
    decode_ = nullptr;
    lock.unlock();
    TexelBuffer texels;
    const bool ok = decode(texels);
    decode = nullptr;  // frees the file's bytes before taking the lock again
    lock.lock();
    ok_ = ok;
    return texels;
}

void TexelLoad::decodeAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::queued) return;
    TexelBuffer texels = decodeUnlocked(lock);
    // If abandon came during the decode, the texels are dropped here.
    if (!abandoned_) texels_ = std::move(texels);
    state_ = State::decoded;
    decoded_.notify_all();
}

bool TexelLoad::take(TexelBuffer& texels) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::queued) {
        texels = decodeUnlocked(lock);
        state_ = State::taken;
        return ok_;
    }
    decoded_.wait(lock, [&] { return state_ != State::decoding; });
    if (state_ == State::taken) return false;  // taken before: nothing left to give
    texels = std::move(texels_);
    state_ = State::taken;
    return ok_;
}

void TexelLoad::abandon() {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    decode_ = nullptr;  // (a decode under way holds its own copy)
    texels_ = {};
    // A decode that never began is marked taken, so decodeAhead will skip it.
    if (state_ == State::queued) state_ = State::taken;
}

}  // namespace engine
