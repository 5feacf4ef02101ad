// DecodeAhead: something decoded away from the engine thread (a texture's texels, an image) that
// whoever needs it first takes. The background worker decodes it ahead; a taker that comes before
// the worker has finished waits for it, or decodes it itself when the worker has not started (it
// may be busy with a save). So what is taken is exactly what decoding it at once would have given.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace engine {

template <typename Result>
class DecodeAhead {
public:
    // Fills the result; false when the data cannot be decoded.
    using Decode = std::function<bool(Result& result)>;

    explicit DecodeAhead(Decode decode) : decode_(std::move(decode)) {}

    // On the worker: decodes now, unless the result was taken (or is being decoded) already.
    void decodeAhead() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_ != State::queued) return;
        Result result = decodeUnlocked(lock);
        if (!abandoned_) result_ = std::move(result);
        state_ = State::decoded;
        decoded_.notify_all();
    }

    // The decoded result, waited for or decoded here; false when decoding failed. Once only.
    bool take(Result& result) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_ == State::queued) {
            result = decodeUnlocked(lock);
            state_ = State::taken;
            return ok_;
        }
        decoded_.wait(lock, [&] { return state_ != State::decoding; });
        if (state_ == State::taken) return false;  // taken before: nothing left to give
        result = std::move(result_);
        state_ = State::taken;
        return ok_;
    }

    // True once take() would return at once without decoding (the worker is done, or it was taken).
    bool isDecoded() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_ == State::decoded || state_ == State::taken;
    }

    // Nobody will need the result: the worker has nothing left to do.
    void abandon() {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        decode_ = nullptr;  // (a decode under way holds its own copy)
        result_ = Result{};
        if (state_ == State::queued) state_ = State::taken;
    }

private:
    enum class State { queued, decoding, decoded, taken };

    // Runs the decode with the lock released (so a waiting taker is not held by the lock).
    Result decodeUnlocked(std::unique_lock<std::mutex>& lock) {
        state_ = State::decoding;
        Decode decode = std::move(decode_);
        decode_ = nullptr;
        lock.unlock();
        Result result{};
        const bool ok = decode(result);
        decode = nullptr;  // frees the data it holds before taking the lock again
        lock.lock();
        ok_ = ok;
        return result;
    }

    std::mutex mutex_;
    std::condition_variable decoded_;
    State state_ = State::queued;
    bool ok_ = false;
    bool abandoned_ = false;
    Decode decode_;  // dropped once run, with the data it holds
    Result result_{};
};

}  // namespace engine
