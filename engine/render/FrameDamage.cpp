// FrameDamage: the comparison of two frames' draw lists and the merging of damaged rectangles.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

bool sameVertex(const DrawVertex& a, const DrawVertex& b) {
    return std::memcmp(&a.position.x, &b.position.x, sizeof(float)) == 0 &&
           std::memcmp(&a.position.y, &b.position.y, sizeof(float)) == 0 &&
           std::memcmp(&a.texCoord.x, &b.texCoord.x, sizeof(float)) == 0 &&
           std::memcmp(&a.texCoord.y, &b.texCoord.y, sizeof(float)) == 0;
}

// Pixels whose centres can lie inside the polygon, clipped to the screen. A draw with a corner
// that is not a finite number draws nothing.
PixelRect boundsOf(const DrawCommand& command, PixelRect screen) {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int i = 0; i < command.vertexCount; ++i) {
        const Vec2 p = command.vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
        minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
    }
    auto clamp = [](double v, int lo, int hi) { return static_cast<int>(std::min<double>(std::max<double>(v, lo), hi)); };
    return PixelRect{clamp(std::floor(minX), screen.x0, screen.x1), clamp(std::floor(minY), screen.y0, screen.y1),
                     clamp(std::ceil(maxX), screen.x0, screen.x1), clamp(std::ceil(maxY), screen.y0, screen.y1)};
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
        entry.bounds = boundsOf(command, screen);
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
                addMerged(damage_, previous_[i].bounds);
                addMerged(damage_, current_[i].bounds);
            }
        } else {
            for (std::size_t i = head; i < oldCount - tail; ++i) addMerged(damage_, previous_[i].bounds);
            for (std::size_t i = head; i < newCount - tail; ++i) addMerged(damage_, current_[i].bounds);
        }
        // Past half the screen one pass over all of it costs less than the parts.
        long area = 0;
        for (const PixelRect& r : damage_) area += r.area();
        if (area * 2 > screen.area()) damage_.assign(1, screen);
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
