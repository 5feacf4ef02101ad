// TextureCache: loading, lookup and removal of shared textures.
#include "engine/render/TextureCache.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TexelLoad.h"

namespace engine {


// The key is tried as given first, because one passed along with an image need not name a file.
// Only then does the file search turn a short name into the path used by addImage.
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

    Texture2D* texture = loadInBackground(path);
    if (texture) textures_[path] = texture;
    return texture;
}

// The file is read now (so the texture holds the picture as it was when asked for, and a missing
// or truncated file is refused at once); its pixels are decoded on the background worker. A scene
// being made asks for all of its pictures in one frame: decoding them is most of the cost, and
// the scene is first drawn half a fade later.
Texture2D* TextureCache::loadInBackground(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(path)) {
        logWarning("PNG: cannot find %s", path.c_str());
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>(files.getDataFromFile(path, kMaxPngFileBytes));
    int width = 0, height = 0;
    if (!readPngSize(bytes->data(), bytes->size(), path, width, height)) return nullptr;
    const bool premultiply = Image::isPNGPremultipliedAlphaEnabled();
    auto load = std::make_shared<TexelLoad>([bytes, path, premultiply, width, height](TexelBuffer& texels) {
        Image image;
        if (!image.initWithImageData(bytes->data(), bytes->size(), UnmarkedPng::straight, premultiply, path))
            return false;
        if (image.width() != width || image.height() != height) return false;
        texels.resize(static_cast<std::size_t>(width) * height);
        std::memcpy(texels.data(), image.data(), image.dataLength());
        return true;
    });
    Texture2D* texture = Texture2D::createLoading(width, height, premultiply, load);
    if (texture) runInBackground([load] { load->decodeAhead(); return true; }, nullptr);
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

void TextureCache::removeUnusedTextures() {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::removeUnusedTextures");
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    QZ_ASSERT_ENGINE_THREAD("TextureCache::removeAllTextures");
    textures_.clear();
}

}  // namespace engine
