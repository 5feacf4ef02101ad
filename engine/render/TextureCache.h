// TextureCache: one texture per image file, keyed by the file's full path, so every sprite of the
// same file shares one texture. Entries stay until removed, or until a scene change finds nothing
// else holding them; the game removes the entry of a file it has just rewritten so that the next
// load reads the new pixels.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture of the file, loading it (name resolved through the file search) on first
    // use: its size at once, its texels decoded in the background and there whenever they are
    // read or drawn (see TexelLoad). nullptr, with the loader's log line, when the file cannot be
    // read or is not a whole PNG; failures are not cached. Pixels that turn out not to decode are
    // transparent, with the decoder's log line. The premultiplied-alpha switch applies at the call.
    Texture2D* addImage(const std::string& name);
    // Caches a texture made from the image under `key`; an existing entry for the key wins.
    Texture2D* addImage(const Image* image, const std::string& key);

    // By key as given, else by the full path the name resolves to; nullptr when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(const Texture2D* texture);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds (the scenes gone have released theirs); one
    // asked for again loads again. The engine calls it when a scene has taken over from the one
    // before it.
    void removeUnusedTextures();
    std::size_t textureCount() const { return textures_.size(); }

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    TextureCache() = default;
    std::string keyOf(const std::string& key) const;
    static Texture2D* loadInBackground(const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
