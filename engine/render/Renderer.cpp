// Renderer: command recording and the clipping stack.
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/base/Assert.h"

namespace engine {
namespace {

bool nearlyEqual(Vec2 a, Vec2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// p0 + p2 == p1 + p3, for positions and texture coordinates alike.
bool isParallelogram(const DrawVertex (&c)[4]) {
    // Both must hold for one linear mapping to cover the whole quad. Corners (0,0), (4,0), (5,2),
    // (1,2) pass, as both diagonals sum to (5,2).
    return nearlyEqual(c[0].position + c[2].position, c[1].position + c[3].position, 1e-3f) &&
           nearlyEqual(c[0].texCoord + c[2].texCoord, c[1].texCoord + c[3].texCoord, 1e-6f);
}

}  // namespace

// Stamps a new command with the clipping state at the moment of recording. The outermost clip owns
// bit 0, the next bit 1 and so on; without an open clip the command keeps its defaults.
void Renderer::applyStencilState(DrawCommand& command) const {
    if (clips_.empty()) return;
    const Clip& top = clips_.back();
    const int level = clipDepth() - 1;
    if (!top.drawingContent) {
        // A stencil's own draws mark only their level's bit. Outer clips aren't tested here, since
        // the content's test covers every level.
        command.stencil = StencilMode::Write;
        command.stencilBit = static_cast<std::uint8_t>(1u << level);
        command.alphaThreshold = top.threshold;
        return;
    }
    command.stencil = StencilMode::Test;
    // Content must satisfy all open levels at once. With a normal clip around an inverted one,
    // mask is 0b11 and ref 0b01: bit 0 must be set and bit 1 clear.
    unsigned mask = 0;
    unsigned ref = 0;
    for (int i = 0; i <= level; ++i) {
        mask |= 1u << i;
        if (!clips_[static_cast<std::size_t>(i)].inverted) ref |= 1u << i;
    }
    command.stencilMask = static_cast<std::uint8_t>(mask);
    command.stencilRef = static_cast<std::uint8_t>(ref);
}

void Renderer::drawQuad(const Texture2D* texture, const DrawVertex (&corners)[4], Color4B color,
                        BlendFunc blend) {
    if (!isParallelogram(corners)) {
        // The two halves share the diagonal from corner 0 to corner 2, and drawTriangle gives both
        // the same stencil state.
        drawTriangle(texture, {corners[0], corners[1], corners[2]}, color, blend);
        drawTriangle(texture, {corners[0], corners[2], corners[3]}, color, blend);
        return;
    }
    DrawCommand& command = commands_.emplace_back();
    command.texture = texture;
    command.color = color;
    command.blend = blend;
    for (int i = 0; i < 4; ++i) command.vertices[i] = corners[i];
    applyStencilState(command);
}

void Renderer::drawTriangle(const Texture2D* texture, const DrawVertex (&corners)[3], Color4B color,
                            BlendFunc blend) {
    DrawCommand& command = commands_.emplace_back();
    command.vertexCount = 3;
    command.texture = texture;
    command.color = color;
    command.blend = blend;
    for (int i = 0; i < 3; ++i) command.vertices[i] = corners[i];
    applyStencilState(command);
}

void Renderer::beginClipStencil(float alphaThreshold, bool inverted) {
    QZ_ASSERT(clipDepth() < kMaxClipDepth, "clipping nested deeper than the stencil plane has bits");
    QZ_ASSERT(clips_.empty() || clips_.back().drawingContent, "a clip's stencil cannot contain another clip");
    // alpha / 255 > t  <=>  alpha > floor(255 t) for whole alphas.
    std::int16_t threshold = -1;
    if (alphaThreshold < 1.0f) {
        // For 0.5, 127.5 is floored to 127, so alpha 128 marks and 127 does not. Negative input
        // counts as 0, which still needs some alpha; the -1 above lets every alpha through.
        threshold = static_cast<std::int16_t>(std::floor(std::fmax(alphaThreshold, 0.0f) * 255.0f));
    }
    // With drawingContent false, draws write the stencil until beginClipContent switches them to
    // testing it.
    clips_.push_back({threshold, inverted, false});
}

void Renderer::beginClipContent() {
    QZ_ASSERT(!clips_.empty() && !clips_.back().drawingContent, "beginClipContent without beginClipStencil");
    clips_.back().drawingContent = true;
}

void Renderer::endClip() {
    QZ_ASSERT(!clips_.empty(), "endClip without beginClipStencil");
    // Recorded after the clipped content, so the bit is restored only once that content is drawn,
    // and the level can then be used by a sibling clip.
    DrawCommand& command = commands_.emplace_back();
    command.type = DrawCommand::Type::RestoreStencil;
    // Must be computed before the pop, while clipDepth still counts this clip: at depth 2 the bit
    // is 1 << 1 = 2.
    command.stencilBit = static_cast<std::uint8_t>(1u << (clipDepth() - 1));
    clips_.pop_back();
}

void Renderer::clear() {
    // A clip left open would lose its recorded stencil writes while still affecting the next
    // frame's draws.
    QZ_ASSERT(clips_.empty(), "Renderer::clear with clipping still open");
    commands_.clear();
}

}  // namespace engine
