/*
 * Reads the PNG's bytes on the calling thread, leaves decoding to a background job, and turns the
 * finished plain Image into a counted reference when taken.
 */
#include "engine/render/ImageLoad.h"

#include <vector>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"

namespace engine {

std::shared_ptr<ImageLoad> ImageLoad::start(const std::string& name, bool premultiply) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        logWarning("PNG: cannot find %s", name.c_str());
        return std::shared_ptr<ImageLoad>(new ImageLoad([](Decoded&) { return false; }));
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>(files.getDataFromFile(path, kMaxPngFileBytes));
    std::shared_ptr<ImageLoad> load(new ImageLoad([bytes, path, premultiply](Decoded& image) {
        image = std::make_unique<Image>();
        return image->initWithImageData(bytes->data(), bytes->size(), UnmarkedPng::straight, premultiply, path);
    }));
    // Set before the job is queued, so the size never changes while the worker runs; an unreadable
    // header leaves 0 by 0.
    int width = 0, height = 0;
    if (readPngSize(bytes->data(), bytes->size(), path, width, height)) {
        load->width_ = width;
        load->height_ = height;
    }
    // The captured pointer keeps the load alive if the caller drops its own first.
    runInBackground([load] { load->decode_.decodeAhead(); return true; }, nullptr);
    return load;
}

RefPtr<Image> ImageLoad::take() {
    Decoded decoded;
    decode_.take(decoded);
    // With nothing decoded, an empty Image stands in, so the caller never gets null.
    RefPtr<Image> image = decoded ? decoded.release() : new Image();
    image->release();  // the count it was made with: `image` holds it now
    return image;
}

}  // namespace engine
