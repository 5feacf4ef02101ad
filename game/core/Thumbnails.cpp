// Thumbnails: box-filtered copies of saved pictures, made and read on the background worker.
#include "game/core/Thumbnails.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"

namespace Thumbnails {

namespace {

bool readPng(const std::string& path, engine::DecodedPng& png) {
    std::string bytes;
    if (!engine::FileUtils::instance().readFileAt(path, bytes)) return false;
    return engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, png);
}

// Standard files (with the straight-alpha marker, or unmarked ones said to be straight) are
// premultiplied here; saves of earlier versions and thumbnails made before the marker already
// hold premultiplied colour.
void premultiply(engine::DecodedPng& png, engine::UnmarkedPng unmarked) {
    const auto marker = png.texts.find(engine::kStraightAlphaKeyword);
    const bool marked = marker != png.texts.end() && marker->second == engine::kStraightAlphaValue;
    if (!marked && unmarked == engine::UnmarkedPng::premultiplied) return;
    for (std::size_t i = 0; i < png.rgba.size(); i += 4) {
        for (std::size_t c = i; c < i + 3; ++c) png.rgba[c] = engine::mulDiv255(png.rgba[c], png.rgba[i + 3]);
    }
}

// Each thumbnail pixel the average of a factor × factor block (the last blocks clipped to the
// picture), averaged in premultiplied colour.
engine::DecodedPng shrink(const engine::DecodedPng& picture) {
    const int factor = std::max({1, (picture.width + kMaxWidth - 1) / kMaxWidth,
                                 (picture.height + kMaxHeight - 1) / kMaxHeight});
    engine::DecodedPng small;
    small.width = (picture.width + factor - 1) / factor;
    small.height = (picture.height + factor - 1) / factor;
    small.rgba.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int sy = y * factor; sy < std::min(picture.height, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(picture.width, (x + 1) * factor); ++sx) {
                    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            std::uint8_t* out = &small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return small;
}

bool isOlder(const std::string& path, const std::string& than) {
    std::error_code error;
    const auto a = std::filesystem::last_write_time(path, error);
    if (error) return true;
    const auto b = std::filesystem::last_write_time(than, error);
    return !error && a < b;
}

// Runs on the worker: the thumbnail made from the picture, and written beside it when `keep`.
bool make(const std::string& picture, engine::UnmarkedPng unmarked, bool keep, engine::DecodedPng& small) {
    engine::DecodedPng full;
    if (!readPng(picture, full)) return false;
    premultiply(full, unmarked);
    small = shrink(full);
    if (!keep) return true;
    // Written as a standard PNG too (un-premultiplied, marked), like every file the game writes.
    engine::Image image;
    image.initWithRawData(small.rgba.data(), small.width, small.height, true);
    const std::vector<unsigned char> encoded = image.encodePNG();
    if (encoded.empty() ||
        !engine::FileUtils::instance().writeDataToFile(encoded.data(), encoded.size(), pathFor(picture))) {
        engine::log("THUMB: cannot write the thumbnail of %s", picture.c_str());
    }
    return true;
}

}  // namespace

std::string pathFor(const std::string& picture) {
    const std::string stem =
        picture.size() > 4 && picture.compare(picture.size() - 4, 4, ".png") == 0 ? picture.substr(0, picture.size() - 4)
                                                                                   : picture;
    return stem + ".thumb.png";
}

void refresh(const std::string& picture) {
    engine::runInBackground(
        [picture] {
            engine::DecodedPng small;
            return make(picture, engine::UnmarkedPng::premultiplied, true, small);
        },
        nullptr);
}

void load(const std::string& name, engine::UnmarkedPng unmarked, std::function<void(engine::Texture2D*)> done) {
    auto small = std::make_shared<engine::DecodedPng>();
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string found = files.fullPathForFilename(name);
    const std::string picture = found.empty() ? name : found;
    // Only the game's own pictures keep their thumbnail beside them.
    const bool ours = picture.compare(0, files.writablePath().size(), files.writablePath()) == 0;
    engine::runInBackground(
        [picture, ours, unmarked, small] {
            const std::string thumbnail = pathFor(picture);
            if (ours && !isOlder(thumbnail, picture) && readPng(thumbnail, *small)) {
                premultiply(*small, engine::UnmarkedPng::premultiplied);
                return true;
            }
            return make(picture, unmarked, ours, *small);
        },
        [small, done = std::move(done)](bool read) {
            if (!read) {
                done(nullptr);
                return;
            }
            done(engine::Texture2D::createWithData(small->rgba.data(), small->width, small->height, true));
        });
}

}  // namespace Thumbnails
