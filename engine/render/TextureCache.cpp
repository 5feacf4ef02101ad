// TextureCache: loading, lookup and removal of shared textures.
#include "engine/render/TextureCache.h"

#include "engine/base/Assert.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {


std::string TextureCache::keyOf(const std::string& key) const {
    if (textures_.count(key) != 0) return key;
    return FileUtils::instance().fullPathForFilename(key);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::addImage");
    std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) path = name;  // the loader below logs the miss
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second.get();

    Image* image = new Image();
    Texture2D* texture = image->initWithImageFile(path) ? Texture2D::createWithImage(image) : nullptr;
    image->release();
    if (texture) textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::addImage");
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.get();
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture) textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(keyOf(key));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::removeTextureForKey");
    textures_.erase(keyOf(key));
}

void TextureCache::removeTexture(const Texture2D* texture) {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::removeTexture");
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::removeAllTextures");
    textures_.clear();
}

}  // namespace engine
