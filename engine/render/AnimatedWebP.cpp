// AnimatedWebP: frames through WebPAnimEncoder, then one atomic write.
#include "engine/render/AnimatedWebP.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

// The destructor lets `AnimatedWebP` free the encoder through its `unique_ptr`, also when set-up
// stopped before one was created and the pointer is still null.
struct AnimatedWebP::Encoder {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config;
    ~Encoder() {
        if (encoder) WebPAnimEncoderDelete(encoder);
    }
};

AnimatedWebP::AnimatedWebP(int width, int height)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    // Both calls return 0 when the libwebp headers and library don't match. `failed_` then makes
    // `addFrame` and `writeTo` return before they touch the null encoder.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config)) {
        failed_ = true;
        return;
    }
    // Drawings on white: mostly flat, so a quick method at a good quality is small and sharp.
    encoder_->config.quality = 80;
    encoder_->config.method = 2;
    options.allow_mixed = 0;
    encoder_->encoder = WebPAnimEncoderNew(width, height, &options);
    failed_ = encoder_->encoder == nullptr;
}

AnimatedWebP::~AnimatedWebP() = default;

bool AnimatedWebP::addFrame(const Image& frame, int atMs) {
    // The import below reads `height_` rows of `width_` * 4 bytes, so an image of another size
    // must not reach it. Such an image is refused without setting `failed_`, and later frames can
    // still be added.
    if (failed_ || frame.width() != width_ || frame.height() != height_) return false;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    picture.width = width_;
    picture.height = height_;
    picture.use_argb = 1;
    bool added = WebPPictureImportRGBA(&picture, frame.data(), width_ * 4) &&
                 WebPAnimEncoderAdd(encoder_->encoder, &picture, atMs, &encoder_->config);
    WebPPictureFree(&picture);
    // A frame that fails here ends the whole animation: `failed_` makes every later `addFrame` and
    // `writeTo` return false.
    if (!added) {
        logError("WEBP: a frame could not be encoded");
        failed_ = true;
    }
    return added;
}

bool AnimatedWebP::writeTo(const std::string& path, int endMs) {
    // A null frame tells the encoder that no more follow, and its time sets how long the last one
    // shows: added at 400 with `endMs` 500, it lasts 100 ms.
    if (failed_ || !WebPAnimEncoderAdd(encoder_->encoder, nullptr, endMs, nullptr)) {
        logError("WEBP: the animation for %s could not be encoded", path.c_str());
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    bool written = WebPAnimEncoderAssemble(encoder_->encoder, &data) &&
                   FileUtils::instance().writeDataToFile(data.bytes, data.size, path);
    WebPDataClear(&data);
    if (!written) logError("WEBP: %s was not written", path.c_str());
    return written;
}

}  // namespace engine
