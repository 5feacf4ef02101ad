// ComparingBackend: the per-pixel comparison of the GL and CPU backends.
#include "engine/gles/ComparingBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/CpuBackend.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/Texture2D.h"

namespace engine::gles {
namespace {

// Copies whole rows, not just the clip's columns, so one contiguous block serves each plane: for a
// target 100 wide and rows 2 to 5, the offset is 200 and the count 300 pixels, or 1200 bytes of
// colour and 300 of stencil. Both targets must have the same size and stencil setting, and the
// clip must already lie inside them.
void copyRows(const RenderTarget& from, RenderTarget& to, PixelRect clip) {
    const std::size_t offset = static_cast<std::size_t>(clip.y0) * from.width();
    const std::size_t count = static_cast<std::size_t>(clip.y1 - clip.y0) * from.width();
    std::memcpy(to.pixelsForWriting(clip) + offset, from.pixels() + offset, count * 4);
    if (from.hasStencil()) std::memcpy(to.stencil() + offset, from.stencil() + offset, count);
}

// Largest gap over the four 8-bit channels, not their sum: 0x10203040 against 0x10233041 differs
// by 1, 0, 3 and 0, giving 3. The channels become int before subtracting, since an unsigned
// difference would wrap.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    return largest;
}

// Distance from (px, py) to the segment a–b.
double distanceToSegment(double px, double py, Vec2 a, Vec2 b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero; t = 0 makes the result the plain distance to
    // a.
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
    // Past either end of the segment the nearest point is the end itself, not a point on the
    // endless line.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Tests the pixel's centre against every side of each draw's outline, whether the draw colours or
// writes stencil, as either kind can move a pixel across an edge.
bool onAnEdge(const std::vector<DrawCommand>& commands, PixelRect limit, int x, int y, double distance) {
    const double cx = x + 0.5, cy = y + 0.5;
    for (const DrawCommand& c : commands) {
        if (c.type != DrawCommand::Type::Draw) continue;
        const PixelRect bounds = drawBounds(c, limit);
        // The bounds are half-open and widened by one pixel, because a pixel just outside them can
        // still have its centre close enough to an edge.
        if (x < bounds.x0 - 1 || x >= bounds.x1 + 1 || y < bounds.y0 - 1 || y >= bounds.y1 + 1) continue;
        for (int i = 0; i < c.vertexCount; ++i) {
            // The modulo joins the last vertex back to the first, closing the outline.
            if (distanceToSegment(cx, cy, c.vertices[i].position, c.vertices[(i + 1) % c.vertexCount].position) <=
                distance) {
                return true;
            }
        }
    }
    return false;
}

// Whether a bilinear draw over the pixel samples it within `distance` texels of a boundary of the
// 1/128-texel weight grid, where a position a float rounding away is weighted by the next step.
bool nearSamplingGrid(const std::vector<DrawCommand>& commands, PixelRect limit, int x, int y, double distance) {
    const double cx = x + 0.5, cy = y + 0.5;
    auto nearBoundary = [distance](double texel) {
        const double steps = (texel - 0.5) * 128.0;
        // Weights switch halfway between steps, so the fraction is compared with 0.5. With a
        // distance of 1/1024 the margin is 0.125 step: texel 10.504 gives 1280.512 and is near,
        // while 10.5 gives 1280.0 and is not.
        return std::fabs(steps - std::floor(steps) - 0.5) <= distance * 128.0;
    };
    for (const DrawCommand& c : commands) {
        if (c.type != DrawCommand::Type::Draw || !c.texture || c.texture->filter() != Texture2D::Filter::Linear) continue;
        const PixelRect bounds = drawBounds(c, limit);
        if (x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1) continue;
        // The first three vertices fix the mapping from position to texture coordinate, which is
        // then applied across the whole draw.
        const DrawVertex* v = c.vertices;
        const double e1x = double(v[1].position.x) - v[0].position.x, e1y = double(v[1].position.y) - v[0].position.y;
        const double e2x = double(v[2].position.x) - v[0].position.x, e2y = double(v[2].position.y) - v[0].position.y;
        const double det = e1x * e2y - e1y * e2x;
        // When those three vertices are nearly in line there is no usable inverse, so the draw is
        // passed over instead of dividing by almost zero.
        if (std::fabs(det) < 1e-9) continue;
        // Barycentric weights of the pixel centre, then its texel coordinates.
        const double px = cx - v[0].position.x, py = cy - v[0].position.y;
        // Solves p = b1 * e1 + b2 * e2. With e1 = (10, 0), e2 = (10, 10) and p = (5, 2), det is
        // 100, b1 is 0.3 and b2 is 0.2.
        const double b1 = (px * e2y - py * e2x) / det, b2 = (py * e1x - px * e1y) / det;
        for (int axis = 0; axis < 2; ++axis) {
            const double size = axis == 0 ? c.texture->width() : c.texture->height();
            auto coord = [axis](const DrawVertex& d) { return double(axis == 0 ? d.texCoord.x : d.texCoord.y); };
            const double texel = size * (coord(v[0]) + b1 * (coord(v[1]) - coord(v[0])) + b2 * (coord(v[2]) - coord(v[0])));
            if (nearBoundary(texel)) return true;
        }
    }
    return false;
}

// Multiplying by zero or one is exact, so a blend rounds twice only when neither factor is one of
// these.
bool roundsTwoTerms(BlendFunc blend) {
    auto exact = [](BlendFactor f) { return f == BlendFactor::Zero || f == BlendFactor::One; };
    return !exact(blend.src) && !exact(blend.dst);
}

// Draws over the pixel whose blend has two rounded terms (straight alpha): GL may round each
// term (llvmpipe does) where the CPU rounds their sum once, a level apart at most per draw.
int twoTermDrawsAt(const std::vector<DrawCommand>& commands, PixelRect limit, int x, int y) {
    int count = 0;
    for (const DrawCommand& c : commands) {
        if (c.type != DrawCommand::Type::Draw || c.stencil == StencilMode::Write || !roundsTwoTerms(c.blend)) continue;
        const PixelRect bounds = drawBounds(c, limit);
        // Adds 1 when the pixel is inside the draw's bounds. The bounds stand in for the exact
        // shape, so the count is an upper limit on the draws that touch the pixel.
        count += x >= bounds.x0 && x < bounds.x1 && y >= bounds.y0 && y < bounds.y1;
    }
    return count;
}

// Channels are unpacked from the lowest byte up, giving the r g b a order in which the message
// lists them.
std::string describe(const RenderTarget& target, int x, int y, std::uint32_t gl, std::uint32_t cpu) {
    char text[160];
    std::snprintf(text, sizeof text, "%d x %d target, pixel (%d, %d): gl %u %u %u %u, cpu %u %u %u %u",
                  target.width(), target.height(), x, y, gl & 0xff, (gl >> 8) & 0xff, (gl >> 16) & 0xff, gl >> 24,
                  cpu & 0xff, (cpu >> 8) & 0xff, (cpu >> 16) & 0xff, cpu >> 24);
    return text;
}

// The draws covering a pixel, for finding what a mismatch came from.
std::string drawsAt(const std::vector<DrawCommand>& commands, PixelRect limit, int x, int y) {
    std::string text = ", under draws";
    int shown = 0;
    for (const DrawCommand& c : commands) {
        const PixelRect bounds = drawBounds(c, limit);
        if (x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1) continue;
        // Lists at most twelve draws, in list order, and marks the rest with an ellipsis, which
        // keeps the message short under deep stacks.
        if (++shown > 12) return text + " …";
        char one[96];
        std::snprintf(one, sizeof one, " [blend %d/%d stencil %d texture %dx%d colour %d %d %d %d]", int(c.blend.src),
                      int(c.blend.dst), int(c.stencil), c.texture ? c.texture->width() : 0,
                      c.texture ? c.texture->height() : 0, c.color.r, c.color.g, c.color.b, c.color.a);
        text += one;
    }
    return text;
}

}  // namespace

// The excuse and mismatch counts never overlap, so subtracting them all from the differing count
// leaves the pixels within tolerance: 100 differing with 10 on edges, 5 at thresholds and 1
// mismatch leaves 84.
std::string BackendDifferences::summary() const {
    char text[320];
    std::snprintf(text, sizeof text,
                  "%ld lists, %ld pixels compared, %ld differ, %ld beyond %d levels on edges, %ld at clip "
                  "thresholds, %ld on the sampling grid, %ld under stacked straight blends, %ld mismatches "
                  "(largest difference elsewhere %d)",
                  lists, pixels, differing, edgePixels, ComparingBackend::kTolerance, thresholdPixels, gridPixels,
                  stackedPixels, mismatches, largestDifference);
    return text;
}

double ComparingBackend::edgeDistance() const {
    // Eight sub-pixel bits give 1/256 and four give 1/16, both coarser than 1/1000; ten give
    // 1/1024, so 1/1000 stands. A count of zero or less also falls back to it.
    return std::max(kEdgeDistance, gles_.subpixelBits() > 0 ? std::ldexp(1.0, -gles_.subpixelBits()) : 0.0);
}

// Targets are made on first use and kept for reuse, so one comes back with its old contents and
// callers must copy into it before drawing. References to different slots stay valid together, as
// the map holds pointers.
RenderTarget& ComparingBackend::scratch(int slot, const RenderTarget& like) {
    auto& made = scratch_[{slot, like.width(), like.height(), like.hasStencil()}];
    if (!made) made = std::make_unique<RenderTarget>(like.width(), like.height(), like.hasStencil());
    return *made;
}

void ComparingBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target) {
    execute(commands, target, PixelRect{0, 0, target.width(), target.height()});
}

void ComparingBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) {
    // Everything below indexes rows and columns straight from the clip, so it is cut to the target
    // first. An empty result returns before the list is counted.
    clip = clip.intersectedWith({0, 0, target.width(), target.height()});
    if (clip.empty()) return;
    RenderTarget& before = scratch(0, target);
    RenderTarget& cpu = scratch(1, target);
    // Both copies must be taken before the GL backend draws, since it draws into the target itself
    // and the starting pixels would be lost.
    copyRows(target, before, clip);
    copyRows(target, cpu, clip);
    CpuBackend::shared().execute(commands, cpu, clip);
    gles_.execute(commands, target, clip);
    // The shifted-threshold results belong to one list; without this reset the next list would be
    // judged by the previous one's.
    thresholdsDrawn_ = false;
    ++differences_.lists;
    const RenderTarget& gl = target;
    for (int y = clip.y0; y < clip.y1; ++y) {
        const std::uint32_t* glRow = gl.pixels() + static_cast<std::size_t>(y) * gl.width();
        const std::uint32_t* cpuRow = cpu.pixels() + static_cast<std::size_t>(y) * cpu.width();
        for (int x = clip.x0; x < clip.x1; ++x) {
            ++differences_.pixels;
            if (glRow[x] == cpuRow[x]) continue;
            ++differences_.differing;
            const int difference = channelDifference(glRow[x], cpuRow[x]);
            if (difference <= kTolerance) {
                differences_.largestDifference = std::max(differences_.largestDifference, difference);
                continue;
            }
            // The first excuse that fits takes the pixel, so the order decides which count grows.
            // Asking about edges first also spares many lists the two extra CPU draws that the
            // threshold test needs.
            if (onAnEdge(commands, clip, x, y, edgeDistance())) {
                ++differences_.edgePixels;
            } else if (nearThreshold(commands, before, clip, x, y)) {
                ++differences_.thresholdPixels;
            } else if (nearSamplingGrid(commands, clip, x, y, kGridDistance)) {
                ++differences_.gridPixels;
            } else if (difference <= kTolerance + twoTermDrawsAt(commands, clip, x, y)) {
                ++differences_.stackedPixels;
            } else {
                // The post-increment lets only the first mismatch since the last reset be
                // described; later ones are just counted.
                if (differences_.mismatches++ == 0) {
                    differences_.firstMismatch = describe(gl, x, y, glRow[x], cpuRow[x]) + drawsAt(commands, clip, x, y);
                }
                differences_.largestDifference = std::max(differences_.largestDifference, difference);
            }
        }
    }
}

// Draws the list twice on the CPU, with lowered and raised thresholds, at the first question about
// a list; later pixels of that list only compare the two results.
bool ComparingBackend::nearThreshold(const std::vector<DrawCommand>& commands, const RenderTarget& before,
                                     PixelRect clip, int x, int y) {
    RenderTarget& low = scratch(2, before);
    RenderTarget& high = scratch(3, before);
    if (!thresholdsDrawn_) {
        thresholdsDrawn_ = true;
        // A stencil alpha a is marked when a > t; within 1.5 levels of the threshold t + 0.5 are
        // t − 1 … t + 2, which thresholds t − 2 and t + 2 mark differently.
        for (int shift : {-2, 2}) {
            // Starts again from the original commands on each pass; shifting the same copy by -2
            // and then 2 would end at the original thresholds. Negative thresholds are left as
            // they are.
            shifted_ = commands;
            for (DrawCommand& c : shifted_) {
                if (c.stencil == StencilMode::Write && c.alphaThreshold >= 0) {
                    c.alphaThreshold = static_cast<std::int16_t>(c.alphaThreshold + shift);
                }
            }
            RenderTarget& into = shift < 0 ? low : high;
            copyRows(before, into, clip);
            CpuBackend::shared().execute(shifted_, into, clip);
        }
    }
    const std::size_t at = static_cast<std::size_t>(y) * before.width() + x;
    // With t = 127 the passes use 125 and 129: an alpha of 127 is marked only by the lower, so the
    // colours can differ, while 125 is marked by neither and 130 by both.
    return low.pixels()[at] != high.pixels()[at];
}

}  // namespace engine::gles
