/*
 * Prices each draw by timing ever longer prefixes of the command list and subtracting neighbouring
 * medians, then reports the dearest as text. heaviestDraws() measures and ranks, and describe()
 * puts a chosen command into words with blendName(). Each prefix is replayed from its start, so n
 * commands need kRuns * (n + 1) executions and the total work grows roughly with the square of the
 * list.
 */
#include "DrawCosts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FrameStats.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace scenebench {

namespace {

constexpr int kRuns = 5;

const char* blendName(engine::BlendFunc b) {
    if (b == engine::BlendFunc::premultiplied()) return "premultiplied";
    if (b == engine::BlendFunc::straight()) return "straight";
    if (b == engine::BlendFunc::erase()) return "erase";
    if (b == engine::BlendFunc::additive()) return "additive";
    if (b == engine::BlendFunc::replace()) return "replace";
    return "other";
}

std::string describe(const engine::DrawCommand& c) {
    // The bounding box starts from vertex 0, so a command must have at least one vertex.
    double minX = c.vertices[0].position.x, maxX = minX, minY = c.vertices[0].position.y, maxY = minY;
    for (int i = 1; i < c.vertexCount; ++i) {
        minX = std::min<double>(minX, c.vertices[i].position.x),
        maxX = std::max<double>(maxX, c.vertices[i].position.x);
        minY = std::min<double>(minY, c.vertices[i].position.y),
        maxY = std::max<double>(maxY, c.vertices[i].position.y);
    }
    const char* stencil = c.stencil == engine::StencilMode::Write  ? "stencil write"
                          : c.stencil == engine::StencilMode::Test ? "stencil-tested"
                                                                   : "unclipped";
    char source[64] = "solid colour";
    if (c.texture) {
        std::snprintf(source, sizeof source, "%dx%d texture%s", c.texture->width(), c.texture->height(),
                      c.color != engine::Color4B{255, 255, 255, 255} ? " tinted" : "");
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s %s %s over %.0fx%.0f", stencil, blendName(c.blend), source,
                  maxX - minX, maxY - minY);
    return text;
}

}  // namespace

std::string heaviestDraws(const std::vector<engine::DrawCommand>& commands, int width, int height,
                          int count) {
    engine::RenderTarget target(width, height, true);
    // Slot i holds the time of the first i commands. Slot 0 times an empty list, so the fixed cost
    // of a call is not charged to the first draw.
    std::vector<double> prefixMs(commands.size() + 1, 0.0);
    std::vector<engine::DrawCommand> prefix;
    for (std::size_t i = 0; i <= commands.size(); ++i) {
        std::vector<double> runs;
        for (int r = 0; r < kRuns; ++r) {
            // Clearing comes before the watch starts, so it is not timed and each run begins on
            // opaque black.
            target.clear({0, 0, 0, 255});
            Stopwatch watch;
            engine::CpuBackend::shared().execute(prefix, target);
            runs.push_back(watch.elapsedMs());
        }
        prefixMs[i] = summarise(runs).medianMs;
        // Appended after the timing, so pass i has run exactly i commands.
        if (i < commands.size()) prefix.push_back(commands[i]);
    }
    std::vector<std::pair<double, std::size_t>> costs;
    // Timing noise can make a cheap draw's difference negative; it then sorts towards the end.
    for (std::size_t i = 0; i < commands.size(); ++i) costs.push_back({prefixMs[i + 1] - prefixMs[i], i});
    std::sort(costs.rbegin(), costs.rend());
    std::string out;
    // A count beyond the list is cut to its length, and an empty list gives an empty string.
    for (int k = 0; k < count && k < static_cast<int>(costs.size()); ++k) {
        char head[48];
        std::snprintf(head, sizeof head, "%s#%zu %.2f ms: ", k ? "; " : "", costs[k].second, costs[k].first);
        out += head + describe(commands[costs[k].second]);
    }
    return out;
}

}  // namespace scenebench
