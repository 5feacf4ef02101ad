// GlTextures: the GL copy of every Texture2D the backend draws with or into.
//
// The engine's texels stay the picture of record: the game reads them, saves them and writes into
// them. A GL texture is made on first use (uploaded once) and brought up to date in place with
// glTexSubImage2D over the rows the texture says changed since (Texture2D::changedSince), so an
// updateWithData or a cleared canvas costs only its rows. A texture that is a render target's
// colour also gets a framebuffer object with a stencil attachment; after a list is drawn into it
// the rows it changed are read back into the engine's texels (glReadPixels gives rows bottom
// first, which is the target's own order), and the GL copy counts as up to date with them.
//
// Entries are keyed by the texture's serial (never reused); one not used for a while is deleted,
// as its texture may be gone (it would be uploaded again if it is not).
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/PixelRect.h"

namespace engine {
class Texture2D;
class RenderTarget;
}  // namespace engine

namespace engine::gles {

class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL texture holding the texels as they are now (sampled nearest; see DrawProgram).
    GLuint bind(const Texture2D& texture);
    // Binds the target's framebuffer (made on first use, with an 8-bit stencil) holding its
    // pixels as they are now; false when GL cannot make one.
    bool bindTarget(RenderTarget& target);
    // Copies the rows of `changed` back into the target's texels after drawing.
    void readBack(RenderTarget& target, PixelRect changed);

    // Counts a list executed; drops entries not used in the last kIdleLists lists.
    void endList();
    std::size_t size() const { return entries_.size(); }
    // Texels uploaded and read back since the start, for the benchmarks.
    std::uint64_t uploadedTexels() const { return uploadedTexels_; }
    std::uint64_t readTexels() const { return readTexels_; }

private:
    struct Entry {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint stencil = 0;  // renderbuffer
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;  // the texture's content version the GL copy holds
        bool filled = false;
        std::uint64_t lastUsed = 0;
    };
    Entry& upToDate(const Texture2D& texture);
    bool makeFramebuffer(Entry& entry);
    static void release(Entry& entry);

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t lists_ = 0;
    bool packedDepthStencil_ = false;
    std::uint64_t uploadedTexels_ = 0;
    std::uint64_t readTexels_ = 0;
    static constexpr std::uint64_t kIdleLists = 3600;
};

}  // namespace engine::gles
