/*
 * Spans the corners in double precision, rounds outward to whole pixels and clamps both ends into
 * `limit`, so a draw wholly outside comes back with zero width or height.
 */
#include "engine/render/DrawBounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect drawBounds(const DrawCommand& command, PixelRect limit) {
    if (command.type != DrawCommand::Type::Draw) return {};
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int i = 0; i < command.vertexCount; ++i) {
        const Vec2 p = command.vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
        minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
    }
    // Clamps before the cast, since converting a double beyond int's range is undefined. Corners
    // from 1.2 to 3.5 give 1 to 4.
    auto clamp = [](double v, int lo, int hi) {
        return static_cast<int>(std::min<double>(std::max<double>(v, lo), hi));
    };
    return PixelRect{clamp(std::floor(minX), limit.x0, limit.x1), clamp(std::floor(minY), limit.y0, limit.y1),
                     clamp(std::ceil(maxX), limit.x0, limit.x1), clamp(std::ceil(maxY), limit.y0, limit.y1)};
}

}  // namespace engine
