// GlTextures: uploads, framebuffers and read-back.
#include "engine/gles/GlTextures.h"

#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine::gles {

// glGetString gives null when no context is current, so the pointer is tested before strstr sees
// it; the plain 8-bit stencil is then used.
GlTextures::GlTextures() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    packedDepthStencil_ = extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil");
}

GlTextures::~GlTextures() {
    for (auto& [serial, entry] : entries_) release(entry);
}

// Zero names are skipped, so a texture that was never a render target costs one delete. Resetting
// the entry clears `filled` too, which makes the next upToDate() allocate and upload in full.
void GlTextures::release(Entry& entry) {
    if (entry.framebuffer) glDeleteFramebuffers(1, &entry.framebuffer);
    if (entry.stencil) glDeleteRenderbuffers(1, &entry.stencil);
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    entry = Entry{};
}

// bind() and bindTarget() both come through here. The texture is left bound to the active unit,
// and the reference holds until endList() erases the entry, since unordered_map keeps references
// stable when it grows.
GlTextures::Entry& GlTextures::upToDate(const Texture2D& texture) {
    Entry& entry = entries_[texture.serial()];
    entry.lastUsed = lists_;
    // The stencil renderbuffer has the old size as well, so everything goes, not just the texture.
    if (entry.texture && (entry.width != texture.width() || entry.height != texture.height())) release(entry);
    if (!entry.texture) {
        glGenTextures(1, &entry.texture);
        entry.width = texture.width();
        entry.height = texture.height();
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        // Nearest always: the draw program does bilinear sampling itself (DrawProgram.cpp).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
    }
    const std::uint64_t version = texture.contentVersion();
    if (entry.filled && entry.version == version) return entry;
    // Texels are the texture's memory rows, row 0 first, as glTexImage2D takes them. Without
    // GL_UNPACK_ROW_LENGTH in ES 2 a changed block is sent as whole rows, which are contiguous.
    PixelRect changed;
    // For rows 10 to 14 of a 64-wide texture, y1 is exclusive: 4 rows are sent, starting at texel
    // 640, and 256 texels are counted. An empty change uploads nothing but still moves the version
    // on.
    if (entry.filled && texture.changedSince(entry.version, changed)) {
        if (!changed.empty()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, changed.y0, entry.width, changed.y1 - changed.y0, GL_RGBA,
                            GL_UNSIGNED_BYTE, texture.texels() + static_cast<std::size_t>(changed.y0) * entry.width);
            uploadedTexels_ += static_cast<std::uint64_t>(entry.width) * (changed.y1 - changed.y0);
        }
    } else {
        // Allocates the storage and fills it in one call. It is also the fallback when
        // changedSince() gives no usable block.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.texels());
        uploadedTexels_ += static_cast<std::uint64_t>(entry.width) * entry.height;
        entry.filled = true;
    }
    entry.version = version;
    return entry;
}

GLuint GlTextures::bind(const Texture2D& texture) { return upToDate(texture).texture; }

// The entry's texture must already have its storage, which upToDate() sees to, or the framebuffer
// would be incomplete. On success the new framebuffer stays bound.
bool GlTextures::makeFramebuffer(Entry& entry) {
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
    glGenRenderbuffers(1, &entry.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.stencil);
    // Depth 24 with stencil 8 where the packed format exists (what the game's surfaces ask for);
    // ES 2 itself guarantees a plain 8-bit stencil, which is all the drawing needs.
    if (packedDepthStencil_) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, entry.width, entry.height);
        // One packed renderbuffer serves both attachment points; the stencil half is attached
        // below for either format.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.stencil);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, entry.width, entry.height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, entry.stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("RENDER: GL cannot draw into a %d x %d texture", entry.width, entry.height);
        glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteRenderbuffers(1, &entry.stencil);
        // Zeroed names make the next bindTarget() try again instead of binding a deleted
        // framebuffer.
        entry.framebuffer = entry.stencil = 0;
        return false;
    }
    // Fresh renderbuffer storage has undefined contents. glClear obeys the stencil mask and the
    // scissor, and an earlier draw may have left the mask at 0, so both are opened first. The
    // scissor stays off until setUpState() enables it.
    glClearStencil(0);
    glStencilMask(0xff);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    return true;
}

// Texels the engine wrote since the last list are uploaded first, so that drawing lands on top of
// them.
bool GlTextures::bindTarget(RenderTarget& target) {
    Entry& entry = upToDate(*target.colorTexture());
    if (!entry.framebuffer && !makeFramebuffer(entry)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    return true;
}

// Reads from whichever framebuffer is bound, so it must follow bindTarget() for the same target
// with no other bind between.
void GlTextures::readBack(RenderTarget& target, PixelRect changed) {
    changed = changed.intersectedWith({0, 0, target.width(), target.height()});
    if (changed.empty()) return;
    // Whole rows again: glReadPixels writes them straight into the target's rows y0 … y1. Only
    // `changed` is noted as changed: the rest of those rows reads back what the texels hold.
    const PixelRect rows{0, changed.y0, target.width(), changed.y1};
    std::uint32_t* pixels = target.pixelsForWriting(changed);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, rows.y0, rows.x1, rows.y1 - rows.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels + static_cast<std::size_t>(rows.y0) * target.width());
    readTexels_ += static_cast<std::uint64_t>(rows.x1) * (rows.y1 - rows.y0);
    // Taken after pixelsForWriting() so that it covers this write; otherwise the next upToDate()
    // would upload the very texels just read.
    entries_[target.colorTexture()->serial()].version = target.colorTexture()->contentVersion();
}

// The map is swept only every 256th list. An entry last used at list 100 is idle long enough from
// list 3701 on, and goes at the next multiple of 256, list 3840.
void GlTextures::endList() {
    ++lists_;
    if (lists_ % 256 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (lists_ - it->second.lastUsed > kIdleLists) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gles
