// QzSaves: loading saved pictures and the "not saved" feedback.
#include "game/core/QzSaves.h"

#include "game/core/VkHelper.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

// Loads saved pictures through the shared texture cache, decoding a file only when its path is not
// cached yet, and reports a failed save with a text tip and a sound.
engine::Texture2D* QzSaves::pictureTexture(const std::string& path) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    if (engine::Texture2D* cached = cache.getTextureForKey(path)) return cached;
    engine::RefPtr<engine::Image> image = new engine::Image();
    image->release();
    // A failed read caches nothing, so a later call tries the file again.
    if (!image->initWithImageFile(path, engine::UnmarkedPng::premultiplied)) return nullptr;
    return cache.addImage(image.get(), path);
}

void QzSaves::tellNotSaved(const char* key, engine::Node* parent) {
    VkHelper::addTextTip(key, parent);
    VkHelper::playEffect(kNotSavedSound, false);
}
