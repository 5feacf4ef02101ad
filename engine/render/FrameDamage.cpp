// FrameDamage: the comparison of two frames' draw lists and the merging of damaged rectangles.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/DrawBounds.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

bool sameVertex(const DrawVertex& a, const DrawVertex& b) {
    return std::memcmp(&a.position.x, &b.position.x, sizeof(float)) == 0 &&
           std::memcmp(&a.position.y, &b.position.y, sizeof(float)) == 0 &&
           std::memcmp(&a.texCoord.x, &b.texCoord.x, sizeof(float)) == 0 &&
           std::memcmp(&a.texCoord.y, &b.texCoord.y, sizeof(float)) == 0;
}

// Where a draw whose texture changed only in `texels` (x, memory row) shows that change: the
// image of those texels, grown by one for bilinear neighbours, under the draw's texture mapping.
// Changed texels on an edge of the texture reach whatever is sampled beyond it (clamping).
// False when the mapping has no inverse.
bool screenAreaOf(const DrawCommand& command, PixelRect texels, PixelRect bounds, PixelRect& area) {
    const Texture2D& texture = *command.texture;
    const double w = texture.width(), h = texture.height();
    const double far = 1e6;
    const double u0 = texels.x0 <= 0 ? -far : (texels.x0 - 1) / w;
    const double u1 = texels.x1 >= w ? far : (texels.x1 + 1) / w;
    const double v0 = texels.y0 <= 0 ? -far : (texels.y0 - 1) / h;
    const double v1 = texels.y1 >= h ? far : (texels.y1 + 1) / h;
    const DrawVertex* v = command.vertices;
    const double du1 = double(v[1].texCoord.x) - v[0].texCoord.x, dv1 = double(v[1].texCoord.y) - v[0].texCoord.y;
    const double du2 = double(v[2].texCoord.x) - v[0].texCoord.x, dv2 = double(v[2].texCoord.y) - v[0].texCoord.y;
    const double det = du1 * dv2 - dv1 * du2;
    if (std::fabs(det) < 1e-12) return false;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const double u : {u0, u1}) {
        for (const double t : {v0, v1}) {
            const double du = u - v[0].texCoord.x, dv = t - v[0].texCoord.y;
            const double a = (du * dv2 - dv * du2) / det, b = (du1 * dv - dv1 * du) / det;
            const double x = v[0].position.x + a * (double(v[1].position.x) - v[0].position.x) +
                             b * (double(v[2].position.x) - v[0].position.x);
            const double y = v[0].position.y + a * (double(v[1].position.y) - v[0].position.y) +
                             b * (double(v[2].position.y) - v[0].position.y);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    auto clamp = [](double value, int lo, int hi) {
        return static_cast<int>(std::min<double>(std::max<double>(value, lo), hi));
    };
    area = PixelRect{clamp(std::floor(minX) - 1, bounds.x0, bounds.x1), clamp(std::floor(minY) - 1, bounds.y0, bounds.y1),
                     clamp(std::ceil(maxX) + 1, bounds.x0, bounds.x1), clamp(std::ceil(maxY) + 1, bounds.y0, bounds.y1)};
    return true;
}

long growth(const PixelRect& into, const PixelRect& rect) {
    return into.unitedWith(rect).area() - into.area() - rect.area();
}

}  // namespace

bool FrameDamage::Entry::operator==(const Entry& o) const {
    const DrawCommand& a = command;
    const DrawCommand& b = o.command;
    if (textureSerial != o.textureSerial || textureVersion != o.textureVersion || a.type != b.type ||
        a.vertexCount != b.vertexCount || a.stencil != b.stencil || a.stencilBit != b.stencilBit ||
        a.stencilMask != b.stencilMask || a.stencilRef != b.stencilRef || a.alphaThreshold != b.alphaThreshold ||
        !(a.blend == b.blend) || a.color != b.color || !(bounds == o.bounds)) {
        return false;
    }
    for (int i = 0; i < a.vertexCount; ++i) {
        if (!sameVertex(a.vertices[i], b.vertices[i])) return false;
    }
    return true;
}

bool FrameDamage::onlyTexelsChanged(const Entry& before, const Entry& now, PixelRect& area) {
    if (!now.command.texture || before.textureSerial != now.textureSerial) return false;
    Entry same = before;
    same.textureVersion = now.textureVersion;
    if (!(same == now)) return false;
    PixelRect texels;
    if (!now.command.texture->changedSince(before.textureVersion, texels)) return false;
    return screenAreaOf(now.command, texels, now.bounds, area);
}

void FrameDamage::record(const std::vector<DrawCommand>& commands, PixelRect screen) {
    current_.clear();
    PixelRect written[8];  // per stencil bit, what its writes since its last restore covered
    for (const DrawCommand& command : commands) {
        Entry& entry = current_.emplace_back();
        entry.command = command;
        entry.textureSerial = command.texture ? command.texture->serial() : 0;
        entry.textureVersion = command.texture ? command.texture->contentVersion() : 0;
        int bit = 0;
        while (bit < 7 && !(command.stencilBit & (1u << bit))) ++bit;
        if (command.type == DrawCommand::Type::RestoreStencil) {
            entry.bounds = written[bit];
            written[bit] = {};
            continue;
        }
        entry.bounds = drawBounds(command, screen);
        if (command.stencil == StencilMode::Write) written[bit] = written[bit].unitedWith(entry.bounds);
    }
}

const std::vector<PixelRect>& FrameDamage::compare(const std::vector<DrawCommand>& commands, PixelRect screen) {
    record(commands, screen);
    damage_.clear();
    if (!known_ || !(screen == screen_)) {
        damage_.push_back(screen);
    } else {
        // The lists' common beginning and end stay; what lies between changed. Where a pixel lies
        // outside every changed draw, the draws covering it are the same, in the same order.
        const std::size_t oldCount = previous_.size(), newCount = current_.size();
        std::size_t head = 0;
        while (head < oldCount && head < newCount && previous_[head] == current_[head]) ++head;
        std::size_t tail = 0;
        while (tail < oldCount - head && tail < newCount - head &&
               previous_[oldCount - 1 - tail] == current_[newCount - 1 - tail]) {
            ++tail;
        }
        if (oldCount == newCount) {
            // The same number of draws (the usual frame): only the pairs that differ are damaged.
            for (std::size_t i = head; i < newCount - tail; ++i) {
                if (previous_[i] == current_[i]) continue;
                PixelRect area;
                if (onlyTexelsChanged(previous_[i], current_[i], area)) {
                    addMerged(damage_, area);
                    continue;
                }
                addMerged(damage_, previous_[i].bounds);
                addMerged(damage_, current_[i].bounds);
            }
        } else {
            for (std::size_t i = head; i < oldCount - tail; ++i) addMerged(damage_, previous_[i].bounds);
            for (std::size_t i = head; i < newCount - tail; ++i) addMerged(damage_, current_[i].bounds);
        }
        // Past 40 % of the screen one pass over all of it costs less than the parts, which each
        // pay every draw's set-up again.
        long area = 0;
        for (const PixelRect& r : damage_) area += r.area();
        if (area * 5 > screen.area() * 2) damage_.assign(1, screen);
    }
    previous_.swap(current_);
    screen_ = screen;
    known_ = true;
    return damage_;
}

void FrameDamage::addMerged(std::vector<PixelRect>& rects, PixelRect rect) {
    if (rect.empty()) return;
    // Rectangles may overlap (each is cleared and drawn whole, so drawing a pixel twice gives the
    // same pixel); two become one where one costs no more than both.
    auto cheaper = [](const PixelRect& a, const PixelRect& b) { return growth(a, b) <= 0; };
    std::size_t into = rects.size();
    for (std::size_t i = 0; i < rects.size() && into == rects.size(); ++i) {
        if (cheaper(rects[i], rect)) into = i;
    }
    if (into == rects.size() && rects.size() < kMaxRects) {
        rects.push_back(rect);
        return;
    }
    if (into == rects.size()) {
        into = 0;
        for (std::size_t i = 1; i < rects.size(); ++i) {
            if (growth(rects[i], rect) < growth(rects[into], rect)) into = i;
        }
    }
    rects[into] = rects[into].unitedWith(rect);
    // The grown rectangle may now take others in at no cost.
    for (std::size_t j = 0; j < rects.size();) {
        if (j != into && cheaper(rects[into], rects[j])) {
            rects[into] = rects[into].unitedWith(rects[j]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            if (j < into) --into;
            j = 0;
            continue;
        }
        ++j;
    }
}

}  // namespace engine
