// GlesBackend: a list into one vertex buffer, then draw calls per run of equal state.
#include "engine/gles/GlesBackend.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/gles/DrawProgram.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine::gles {
namespace {

// There is no default case, so a compiler can warn when an enumerator is added without a mapping.
// The return after the switch serves values outside the enum.
GLenum glFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

// submit() drops a draw that fails this before its vertices reach the buffer, so a NaN or infinity
// never gets to the rasteriser. Only the first vertexCount vertices are looked at.
bool finite(const DrawCommand& c) {
    for (int i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = c.vertices[i];
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y)) {
            return false;
        }
    }
    return true;
}

// Whether the draw maps target pixels one-to-one onto texel centres (axis-aligned, scale ±1,
// whole-pixel offset), as the CPU backend's exact copies do: then one nearest fetch gives what
// the four-texel bilinear sampling would, at a quarter of the fetches.
bool copiesTexels(const DrawCommand& c) {
    if (!c.texture) return false;
    const DrawVertex* v = c.vertices;
    const double w = c.texture->width(), h = c.texture->height();
    const double e1x = double(v[1].position.x) - v[0].position.x, e1y = double(v[1].position.y) - v[0].position.y;
    const double e2x = double(v[2].position.x) - v[0].position.x, e2y = double(v[2].position.y) - v[0].position.y;
    const double det = e1x * e2y - e1y * e2x;
    // det is twice the triangle's signed area. Near zero the divisions below would blow up, so the
    // draw is left to the general sampling path.
    if (std::fabs(det) < 1e-9) return false;
    const double ds1 = (double(v[1].texCoord.x) - v[0].texCoord.x) * w, ds2 = (double(v[2].texCoord.x) - v[0].texCoord.x) * w;
    const double dt1 = (double(v[1].texCoord.y) - v[0].texCoord.y) * h, dt2 = (double(v[2].texCoord.y) - v[0].texCoord.y) * h;
    // Solves the two edges for the texel step per pixel (Cramer's rule). A 64-texel-wide texture
    // on a 64-pixel square has e1 = (64, 0), e2 = (64, 64) and ds1 = ds2 = 64, so det = 4096, dsdx
    // = 1 and dsdy = 0.
    const double dsdx = (ds1 * e2y - ds2 * e1y) / det, dsdy = (ds2 * e1x - ds1 * e2x) / det;
    const double dtdx = (dt1 * e2y - dt2 * e1y) / det, dtdy = (dt2 * e1x - dt1 * e2x) / det;
    auto near = [](double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; };
    // The absolute values let mirrored draws through. A quarter turn fails, because its dsdx is 0.
    if (!near(std::fabs(dsdx), 1, 1e-6) || !near(dsdy, 0, 1e-6) || !near(dtdx, 0, 1e-6) || !near(std::fabs(dtdy), 1, 1e-6)) {
        return false;
    }
    // The texel coordinates of one pixel centre; with unit steps every other lies as far from a centre.
    const double cx = std::floor(v[0].position.x) + 0.5 - v[0].position.x, cy = std::floor(v[0].position.y) + 0.5 - v[0].position.y;
    // Subtracting 0.5 makes texel centres whole numbers. With texture coordinate 0 at x = 10 and
    // dsdx = 1, cx is 0.5 and s is 0, a centre; at x = 10.25, cx is 0.25 and s is -0.25, so the
    // draw needs filtering.
    const double s = double(v[0].texCoord.x) * w + dsdx * cx + dsdy * cy - 0.5;
    const double t = double(v[0].texCoord.y) * h + dtdx * cx + dtdy * cy - 0.5;
    return near(s, std::round(s), 1e-3) && near(t, std::round(t), 1e-3);
}

// Whether two draws can share one draw call. The texture's filter picks the sampling the
// program does.
bool sameState(const DrawCommand& a, bool aCopies, const DrawCommand& b, bool bCopies) {
    // Colour is not compared, because it travels with each vertex; differently tinted draws can
    // share a call.
    if (a.texture != b.texture || a.blend != b.blend || a.stencil != b.stencil || aCopies != bCopies) return false;
    if (a.texture && a.texture->filter() != b.texture->filter()) return false;
    // Only the values drawRange() uses in that mode count, so leftover stencil fields do not split
    // runs of unclipped draws.
    switch (a.stencil) {
        case StencilMode::Off: return true;
        case StencilMode::Write: return a.stencilBit == b.stencilBit && a.alphaThreshold == b.alphaThreshold;
        case StencilMode::Test: return a.stencilMask == b.stencilMask && a.stencilRef == b.stencilRef;
    }
    return false;
}

}  // namespace

// The context must already be current here: the textures_ member queries GL before this body runs.
// A failed build leaves an id of 0, which ready() reports.
GlesBackend::GlesBackend() {
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits_);
    colour_ = buildDrawProgram(false);
    stencil_ = buildDrawProgram(true);
    glGenBuffers(1, &buffer_);
}

// textures_ is destroyed after this body and deletes its own GL objects, so the context has to
// outlast both.
GlesBackend::~GlesBackend() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (colour_.id) glDeleteProgram(colour_.id);
    if (stencil_.id) glDeleteProgram(stencil_.id);
}

void GlesBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target) {
    execute(commands, target, PixelRect{0, 0, target.width(), target.height()});
}

// A quad becomes triangles 0 1 2 and 0 2 3, six vertices; a triangle takes just the first three
// entries of the order. submit() counts a run's vertices by the same 6-or-3 rule, so the two must
// change together.
void GlesBackend::appendVertices(const DrawCommand& c) {
    static constexpr int kQuadOrder[6] = {0, 1, 2, 0, 2, 3};
    const int count = c.vertexCount == 4 ? 6 : 3;
    for (int i = 0; i < count; ++i) {
        const DrawVertex& v = c.vertices[kQuadOrder[i]];
        vertices_.push_back({v.position.x, v.position.y, v.texCoord.x, v.texCoord.y, c.color.r, c.color.g,
                             c.color.b, c.color.a});
    }
}

// Expects the target's framebuffer bound and vertices_ complete. What differs between runs is left
// to drawRange().
void GlesBackend::setUpState(const RenderTarget& target, PixelRect clip) {
    glViewport(0, 0, target.width(), target.height());
    glEnable(GL_SCISSOR_TEST);
    // Target rows count up from the bottom as GL's do, so the clip needs no flip.
    glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);  // 8-bit results as computed, as the CPU backend gives them
    glEnable(GL_BLEND);
    // Uniforms belong to a program, so both need the scale. For a target 200 pixels wide it is
    // 0.01, and x = 150 becomes 150 * 0.01 - 1 = 0.5 in clip space.
    for (const DrawProgram* program : {&stencil_, &colour_}) {
        glUseProgram(program->id);
        glUniform2f(program->scale, 2.0f / target.width(), 2.0f / target.height());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    bindVertexLayout();
}

// buffer_ must be bound before this: each pointer call records the array buffer bound at that
// moment, and the offsets are relative to it.
void GlesBackend::bindVertexLayout() {
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE turns the bytes into 0 … 1; the fragment shader rounds them back to whole levels.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

// Draws a whole run with the state of its first command, which is why sameState() has to cover
// everything read here. All per-run state is set anew, so nothing depends on the run before.
void GlesBackend::drawRange(const DrawCommand& c, bool copies, int firstVertex, int vertexCount, bool stencilPlane) {
    // Binding may upload changed texels first, so a texture is current when the draw using it is
    // issued.
    if (c.texture) glBindTexture(GL_TEXTURE_2D, textures_.bind(*c.texture));
    // With no stencil plane a Test draw falls back to plain drawing. Write draws do not get this
    // far in that case, as submit() skips them.
    const StencilMode stencil = stencilPlane ? c.stencil : StencilMode::Off;
    const DrawProgram& program = stencil == StencilMode::Write ? stencil_ : colour_;
    glUseProgram(program.id);
    glUniform1f(program.textured, c.texture ? 1.0f : 0.0f);
    if (c.texture && c.texture->filter() == Texture2D::Filter::Linear && !copies) {
        glUniform2f(program.bilinearSize, static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height()));
    } else {
        // A zero size is the shader's signal to fetch one nearest texel.
        glUniform2f(program.bilinearSize, 0.0f, 0.0f);
    }
    // Marked where the whole alpha exceeds the threshold; -1: wherever the draw lands.
    glUniform1f(program.threshold, c.alphaThreshold >= 0 ? c.alphaThreshold + 0.5f : -1.0f);
    if (stencil == StencilMode::Off) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
    }
    // Marks one bit and no colour: the mask limits GL_REPLACE to stencilBit, so the other bits of
    // the plane survive. The blend function is left alone, as colour writes are off.
    if (stencil == StencilMode::Write) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(c.stencilBit);
        glStencilFunc(GL_ALWAYS, c.stencilBit, c.stencilBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // A zero mask keeps colour draws from altering the plane.
        glStencilMask(0);
        // Passes where the stencil and the reference agree in the masked bits. With mask 3 and
        // reference 1, a stencil value of 5 passes (5 & 3 = 1) and 3 does not. It has no effect
        // while the stencil test is disabled.
        glStencilFunc(GL_EQUAL, c.stencilRef, c.stencilMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glBlendFunc(glFactor(c.blend.src), glFactor(c.blend.dst));
    }
    glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount);
    ++lastDrawCalls_;
}

// readBack() is called even when submit() changed nothing, because it also counts the list.
void GlesBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) {
    readBack(target, submit(commands, target, clip));
}

// Reuses vertices_ and buffer_, which is fine between lists because submit() refills both. The
// frame's texture goes through the same texture cache as any other.
void GlesBackend::presentFrame(const RenderTarget& frame, int x, int y, int width, int height, int windowWidth,
                               int windowHeight) {
    if (!ready()) return;
    DrawCommand show;
    show.texture = frame.colorTexture();
    show.blend = BlendFunc::replace();
    show.color = {255, 255, 255, 255};
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = static_cast<float>(x + width), y1 = static_cast<float>(y + height);
    // The frame's row 0 is its bottom row, as the window's is in GL.
    show.vertices[0] = {{x0, y0}, {0, 0}};
    show.vertices[1] = {{x1, y0}, {1, 0}};
    show.vertices[2] = {{x1, y1}, {1, 1}};
    show.vertices[3] = {{x0, y1}, {0, 1}};
    vertices_.clear();
    appendVertices(show);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The clear has to reach the whole window, so the scissor left by the last list is turned off
    // and colour writes are turned on beforehand.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The whole window as the target: a stand-in of its size for the viewport and scale.
    glViewport(0, 0, windowWidth, windowHeight);
    glEnable(GL_BLEND);
    glUseProgram(colour_.id);
    glUniform2f(colour_.scale, 2.0f / windowWidth, 2.0f / windowHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    bindVertexLayout();
    // Passing no stencil plane forces the stencil test off for the window. Not claiming a
    // one-to-one copy leaves the sampling to the texture's filter.
    drawRange(show, false, 0, static_cast<int>(vertices_.size()), false);
}

// Must follow submit() directly, while the target's framebuffer is still bound. endList() runs for
// empty changes too, so idle textures age by lists, not by lists that drew something.
void GlesBackend::readBack(RenderTarget& target, PixelRect changed) {
    if (!changed.empty()) textures_.readBack(target, changed);
    textures_.endList();
}

// Works in two passes: the first collects the vertices of every visible draw, since the buffer is
// uploaded whole before the first draw call; the second walks the commands again and issues runs.
// The result is empty when nothing was drawn.
PixelRect GlesBackend::submit(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) {
    // Reset ahead of the early returns, so a list that draws nothing reports 0 calls.
    lastDrawCalls_ = 0;
    clip = clip.intersectedWith({0, 0, target.width(), target.height()});
    if (clip.empty()) return {};
    if (!ready()) {
        if (!warnedBroken_) logError("RENDER: the GL backend has no shader program; nothing is drawn");
        warnedBroken_ = true;
        return {};
    }
    const bool stencilPlane = target.hasStencil();
    bool warnedNoStencil = false;
    // The vertices of every draw that can show, and what the list can change.
    vertices_.clear();
    firstVertexOf_.assign(commands.size(), -1);
    copies_.assign(commands.size(), false);
    PixelRect changed;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.type != DrawCommand::Type::Draw) continue;
        if (c.stencil != StencilMode::Off && !stencilPlane && !warnedNoStencil) {
            logWarning("RENDER: clipping into a target without a stencil plane; content drawn unclipped");
            warnedNoStencil = true;
        }
        // A Test draw goes on and is shown unclipped, but a mark has nowhere to go and would
        // otherwise show up as colour.
        if (c.stencil == StencilMode::Write && !stencilPlane) continue;
        const PixelRect bounds = drawBounds(c, clip);
        if (bounds.empty() || !finite(c)) continue;
        // Stencil writes change no colour, so they add nothing to read back.
        if (c.stencil != StencilMode::Write) changed = changed.unitedWith(bounds);
        // Taken before appendVertices(), while the size is still the index of this draw's first
        // vertex.
        firstVertexOf_[i] = static_cast<int>(vertices_.size());
        copies_[i] = copiesTexels(c);
        appendVertices(c);
    }
    // The target is bound before setUpState() because making its framebuffer clears with the
    // scissor off and binds objects of its own; the state set afterwards is what the draws see.
    if (vertices_.empty() || !textures_.bindTarget(target)) return {};
    setUpState(target, clip);
    // Runs of draws with equal state go out as one call; a stencil restore ends a run.
    std::size_t runStart = commands.size();
    int runVertices = 0;
    // commands.size() as runStart means no run is open, so flushing twice is harmless. A run is
    // one contiguous vertex range even across skipped commands, as those append nothing: a quad, a
    // skipped draw and a triangle start at 0, -1 and 6, and go out as 9 vertices from 0.
    auto flush = [&] {
        if (runStart < commands.size() && runVertices > 0) {
            drawRange(commands[runStart], copies_[runStart], firstVertexOf_[runStart], runVertices, stencilPlane);
        }
        runStart = commands.size();
        runVertices = 0;
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.type == DrawCommand::Type::RestoreStencil) {
            // Pending draws may still test the bits about to be cleared, so they must be issued
            // first.
            flush();
            if (stencilPlane) {
                // glClear obeys the mask and the scissor: only this command's bits are zeroed, and
                // only inside the clip.
                glStencilMask(c.stencilBit);
                glClearStencil(0);
                glClear(GL_STENCIL_BUFFER_BIT);
            }
            continue;
        }
        if (firstVertexOf_[i] < 0) continue;
        // Comparing with the run's first command is enough, since each member was matched against
        // that same one.
        if (runStart < commands.size() && !sameState(commands[runStart], copies_[runStart], c, copies_[i])) flush();
        if (runStart == commands.size()) runStart = i;
        runVertices += c.vertexCount == 4 ? 6 : 3;
    }
    flush();
    // If the last run wrote stencil, colour writes are still off. GL state outlives the list, so a
    // later colour clear in this context would do nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return changed;
}

}  // namespace engine::gles
