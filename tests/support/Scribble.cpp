// Scribbles: a soft brush, dabs along a polyline, zigzags over a canvas.
#include "tests/support/Scribble.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/CpuBackend.h"
#include "engine/render/Renderer.h"

namespace qztest {

engine::RefPtr<engine::Texture2D> softBrush(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the disc's, as a fraction of the radius. For
            // size 4, pixel (1, 1) has d * d = 0.125 and alpha 223; the corner pixel has 1.125,
            // clamped to 0.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const auto a = static_cast<std::uint8_t>(std::clamp(1.0f - d * d, 0.0f, 1.0f) * 255.0f + 0.5f);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // White premultiplied by its alpha has all four channels equal.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    }
    return engine::Texture2D::createWithData(rgba.data(), size, size, true);
}

void scribble(engine::RenderTarget& target, const engine::Texture2D* brush, const std::vector<engine::Vec2>& path,
              engine::Color4B tint, engine::BlendFunc blend, float spacing) {
    engine::Renderer renderer;
    const float h = brush->width() / 2.0f;
    auto dab = [&](engine::Vec2 at) {
        // The quad's lower y takes v 1 and its upper y takes v 0.
        const engine::DrawVertex corners[4] = {{{at.x - h, at.y - h}, {0, 1}},
                                               {{at.x + h, at.y - h}, {1, 1}},
                                               {{at.x + h, at.y + h}, {1, 0}},
                                               {{at.x - h, at.y + h}, {0, 0}}};
        renderer.drawQuad(brush, corners, tint, blend);
    };
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 a = path[i - 1], b = path[i];
        // Rounds down, so dabs may lie further apart than `spacing`: a length of 10 at spacing 4
        // gives 2 steps of 5. A shorter segment still gets one dab.
        const int steps = std::max(1, static_cast<int>(a.distance(b) / spacing));
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            dab({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    // Segments leave out their end point, where the next one starts, so the last point is added
    // here. A path of one point gives one dab.
    if (!path.empty()) dab(path.back());
    // The dabs were only recorded until now.
    engine::CpuBackend::shared().execute(renderer.commands(), target);
}

std::vector<engine::Vec2> zigzag(int width, int height, int sweeps, float phase) {
    std::vector<engine::Vec2> path;
    for (int i = 0; i <= sweeps; ++i) {
        // Wraps at the right edge: width 100, 4 sweeps and phase 10 give x = 10, 35, 60, 85, 10.
        // `sweeps` is a divisor and must be above 0.
        const float x = std::fmod(phase + static_cast<float>(width) * i / sweeps, static_cast<float>(width));
        path.push_back({x, i % 2 == 0 ? 0.0f : static_cast<float>(height)});
    }
    return path;
}

}  // namespace qztest
