// ImageLoad: a picture file read at once and decoded into an Image by the background worker, for
// pixels the game copies out itself (a page cut into pieces). Its size is known from the file's
// header at once; whoever needs the pixels takes them, waiting for the worker or decoding them
// itself when the worker has not started (see DecodeAhead).
#pragma once

#include <memory>
#include <string>

#include "engine/base/DecodeAhead.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class ImageLoad {
public:
    // Reads the file now and queues its decoding, premultiplied or not as told. A missing or
    // unreadable file gives a load whose image is empty (with the loader's log line).
    static std::shared_ptr<ImageLoad> start(const std::string& name, bool premultiply);

    // From the file's header; 0 when the file cannot be read.
    int width() const { return width_; }
    int height() const { return height_; }
    // True once take() returns without waiting for or doing the decoding.
    bool isDecoded() { return decode_.isDecoded(); }
    // The picture, waited for or decoded here; empty when it could not be decoded (or was taken
    // before: once only).
    RefPtr<Image> take();
    // Nobody will take it: the worker skips the decoding if it has not started.
    void abandon() { decode_.abandon(); }

private:
    // Decoded as a plain object: reference counts belong to the engine thread.
    using Decoded = std::unique_ptr<Image>;
    explicit ImageLoad(DecodeAhead<Decoded>::Decode decode) : decode_(std::move(decode)) {}

    DecodeAhead<Decoded> decode_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
