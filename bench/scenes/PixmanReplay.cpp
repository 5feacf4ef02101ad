/*
 * Turns a recorded draw list into pixman steps once, then composites those steps on each render.
 * For every command, prepare works out the texel map, the box of covered pixels, the operator and
 * the source image, and leaves out draws that reach no pixel centre. composite then picks the
 * target and builds the masks a step needs. The steps must run in list order, because stencil
 * writes, tests and restores work on the same bit planes and dirty boxes.
 */
#include "PixmanReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Texture2D.h"

namespace scenebench {

namespace {

using engine::BlendFactor;
using engine::DrawCommand;

constexpr double kTolerance = 1e-3;

bool nearInteger(double v) { return std::fabs(v - std::round(v)) <= kTolerance; }

// Index of the lowest set bit: 0x04 gives 2. The search stops at 7, so the result is a valid plane
// index whatever the input.
int bitIndex(std::uint8_t bit) {
    int i = 0;
    while (i < 7 && !(bit & (1u << i))) ++i;
    return i;
}

// `mapped` is false for the OVER fallback, which prepare counts for the summary.
struct BlendMapping {
    pixman_op_t op;
    SourcePrep prep;
    bool mapped;
};

// Pixman's operators have no separate source factor, so a SrcAlpha factor has to be multiplied
// into the source image beforehand.
BlendMapping mapBlend(engine::BlendFunc blend) {
    const BlendFactor s = blend.src, d = blend.dst;
    if (s == BlendFactor::One && d == BlendFactor::OneMinusSrcAlpha)
        return {PIXMAN_OP_OVER, SourcePrep::AsIs, true};
    if (s == BlendFactor::Zero && d == BlendFactor::OneMinusSrcAlpha)
        return {PIXMAN_OP_OUT_REVERSE, SourcePrep::AsIs, true};
    if (s == BlendFactor::One && d == BlendFactor::Zero) return {PIXMAN_OP_SRC, SourcePrep::AsIs, true};
    if (s == BlendFactor::One && d == BlendFactor::One) return {PIXMAN_OP_ADD, SourcePrep::AsIs, true};
    // OVER takes its one-minus-alpha factor from the prepared source, so here only the colours are
    // multiplied and alpha stays as it is. ADD in the next case has no such factor, so all its
    // channels can be multiplied.
    if (s == BlendFactor::SrcAlpha && d == BlendFactor::OneMinusSrcAlpha)
        return {PIXMAN_OP_OVER, SourcePrep::TimesAlphaColour, true};
    if (s == BlendFactor::SrcAlpha && d == BlendFactor::One)
        return {PIXMAN_OP_ADD, SourcePrep::TimesAlphaAll, true};
    return {PIXMAN_OP_OVER, SourcePrep::AsIs, false};
}

// The draw's texels span the whole rectangle `rect` (texture memory rows), corner to corner.
bool texelRectangle(const DrawCommand& c, TexelRect& rect) {
    if (!c.texture || c.vertexCount != 4) return false;
    const double tw = c.texture->width(), th = c.texture->height();
    double s[4], t[4];
    for (int i = 0; i < 4; ++i) s[i] = c.vertices[i].texCoord.x * tw, t[i] = c.vertices[i].texCoord.y * th;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // Each edge runs along one texel axis.
        if (std::fabs(s[i] - s[j]) > kTolerance && std::fabs(t[i] - t[j]) > kTolerance) return false;
    }
    const double s0 = *std::min_element(s, s + 4), s1 = *std::max_element(s, s + 4);
    const double t0 = *std::min_element(t, t + 4), t1 = *std::max_element(t, t + 4);
    // The rectangle must hold whole texels to become an image of its own. On a 256-wide texture,
    // 0.25 gives 64 and passes; 0.251 gives 64.256 and fails.
    if (!nearInteger(s0) || !nearInteger(s1) || !nearInteger(t0) || !nearInteger(t1)) return false;
    rect.x = static_cast<int>(std::lround(s0)), rect.y = static_cast<int>(std::lround(t0));
    rect.width = static_cast<int>(std::lround(s1)) - rect.x,
    rect.height = static_cast<int>(std::lround(t1)) - rect.y;
    return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 && rect.x + rect.width <= tw &&
           rect.y + rect.height <= th;
}

// True when each edge runs along a screen axis, within 1e-4. The box of covered pixel centres is
// then the quad's exact shape, and no coverage mask is needed.
bool uprightRectangle(const DrawCommand& c) {
    if (c.vertexCount != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 a = c.vertices[i].position, b = c.vertices[(i + 1) % 4].position;
        if (std::fabs(a.x - b.x) > 1e-4 && std::fabs(a.y - b.y) > 1e-4) return false;
    }
    return true;
}

}  // namespace

// An a8 row is padded to whole 32-bit words, as pixman asks of a stride: width 1334 gives 1336
// bytes.
PixmanReplay::PixmanReplay(const std::vector<DrawCommand>& commands, int width, int height,
                           pixman_format_code_t format)
    : width_(width), height_(height), format_(format), sources_(format), a8Stride_((width + 3) / 4 * 4) {
    // The pixman image points into this vector and does not own the pixels, so the vector must not
    // be resized while the image lives. The same holds for the masks and planes.
    screen_.assign(static_cast<std::size_t>(width) * height, 0u);
    screenImage_ = pixman_image_create_bits(format_, width, height, screen_.data(), width * 4);
    auto a8 = [&](std::vector<std::uint32_t>& bits) {
        bits.assign(static_cast<std::size_t>(a8Stride_ / 4) * height, 0u);
        return pixman_image_create_bits(PIXMAN_a8, width, height, bits.data(), a8Stride_);
    };
    testMask_ = a8(testBits_);
    coverage_ = a8(coverageBits_);
    for (const DrawCommand& command : commands) prepare(command);
}

// Runs before the member vectors are destroyed, so the images go before the bits they point into.
// The steps' sources come from sources_ and are not released here.
PixmanReplay::~PixmanReplay() {
    for (pixman_image_t* p : planes_)
        if (p) pixman_image_unref(p);
    pixman_image_unref(testMask_);
    pixman_image_unref(coverage_);
    pixman_image_unref(screenImage_);
}

// Makes the plane on first use, cleared to 0, so a list without stencil work allocates none.
pixman_image_t* PixmanReplay::plane(int index) {
    if (!planes_[index]) {
        planeBits_[index].assign(static_cast<std::size_t>(a8Stride_ / 4) * height_, 0u);
        planes_[index] =
            pixman_image_create_bits(PIXMAN_a8, width_, height_, planeBits_[index].data(), a8Stride_);
    }
    return planes_[index];
}

void PixmanReplay::prepare(const DrawCommand& c) {
    Step step;
    if (c.type == DrawCommand::Type::RestoreStencil) {
        step.kind = Kind::Restore;
        step.plane = bitIndex(c.stencilBit);
        plane(step.plane);
        steps_.push_back(step);
        ++restores_;
        return;
    }
    for (int i = 0; i < c.vertexCount; ++i) {
        const engine::DrawVertex& v = c.vertices[i];
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y))
            return;
    }
    // World position -> texel coordinates of the whole texture, as the CPU backend maps them.
    const engine::DrawVertex* v = c.vertices;
    const double tw = c.texture ? c.texture->width() : 1, th = c.texture ? c.texture->height() : 1;
    const double e1x = double(v[1].position.x) - v[0].position.x,
                 e1y = double(v[1].position.y) - v[0].position.y;
    const double e2x = double(v[2].position.x) - v[0].position.x,
                 e2y = double(v[2].position.y) - v[0].position.y;
    // Twice the signed area of the first triangle. The gradients below divide by it, so a draw
    // with almost no area is dropped. For a 100 x 50 quad with edges (100, 0) and (100, 50) it is
    // 5000; if 200 texels run across, dsdx is (200 * 50 - 200 * 0) / 5000 = 2 texels per pixel.
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return;
    const double s = v[0].texCoord.x * tw, t = v[0].texCoord.y * th;
    const double ds1 = v[1].texCoord.x * tw - s, ds2 = v[2].texCoord.x * tw - s;
    const double dt1 = v[1].texCoord.y * th - t, dt2 = v[2].texCoord.y * th - t;
    const double dsdx = (ds1 * e2y - ds2 * e1y) / det, dsdy = (ds2 * e1x - ds1 * e2x) / det;
    const double dtdx = (dt1 * e2y - dt2 * e1y) / det, dtdy = (dt2 * e1x - dt1 * e2x) / det;
    const double s0 = s - dsdx * v[0].position.x - dsdy * v[0].position.y;
    const double t0 = t - dtdx * v[0].position.x - dtdy * v[0].position.y;

    // The pixels whose centres the polygon can cover; destination rows count from the top.
    double minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < c.vertexCount; ++i) {
        minX = std::min<double>(minX, v[i].position.x), maxX = std::max<double>(maxX, v[i].position.x);
        minY = std::min<double>(minY, v[i].position.y), maxY = std::max<double>(maxY, v[i].position.y);
    }
    // Pixel X has its centre at X + 0.5, and x1 is exclusive: a span from 10.2 to 12.6 gives 10
    // and 13, so pixels 10, 11 and 12.
    step.box.x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5)));
    step.box.x1 = std::min(width_, static_cast<int>(std::ceil(maxX - 0.5)));
    // World y points up and rows count down, so the top edge gives y0. On a screen 750 high, y
    // from 0 to 100 becomes rows 650 up to, not including, 750.
    step.box.y0 = height_ - std::min(height_, static_cast<int>(std::ceil(maxY - 0.5)));
    step.box.y1 = height_ - std::max(0, static_cast<int>(std::ceil(minY - 0.5)));
    if (step.box.empty()) return;

    SourcePrep prep;
    int threshold = 0;
    if (c.stencil == engine::StencilMode::Write) {
        step.kind = Kind::StencilWrite;
        step.op = PIXMAN_OP_ADD;  // the plane holds 0 or 255, so adding is setting
        step.plane = bitIndex(c.stencilBit);
        // Called for its side effect: composite uses planes_[step.plane] directly as the target,
        // so the plane must exist by then.
        plane(step.plane);
        prep = SourcePrep::StencilMask;
        threshold = c.alphaThreshold;
        ++stencilWrites_;
    } else {
        BlendMapping mapping = mapBlend(c.blend);
        // SRC through a coverage mask would clear what lies outside the polygon: only upright
        // rectangles keep it.
        if (mapping.op == PIXMAN_OP_SRC && !uprightRectangle(c))
            mapping = {PIXMAN_OP_OVER, SourcePrep::AsIs, false};
        step.op = mapping.op;
        prep = mapping.prep;
        unmappedBlends_ += !mapping.mapped;
        if (c.stencil == engine::StencilMode::Test) {
            // A testMask of 0 is how composite knows that a step has no stencil test.
            step.testMask = c.stencilMask;
            step.testRef = c.stencilRef;
            ++stencilTests_;
        }
    }

    // A nonzero triangleCount makes composite rasterise a coverage mask and clamp the source at
    // its edges.
    auto useTriangles = [&] {
        auto fixedPoint = [&](engine::Vec2 p) {
            return pixman_point_fixed_t{pixman_double_to_fixed(p.x),
                                        pixman_double_to_fixed(height_ - double(p.y))};
        };
        step.triangleCount = c.vertexCount == 4 ? 2 : 1;
        step.triangles[0] = {fixedPoint(v[0].position), fixedPoint(v[1].position), fixedPoint(v[2].position)};
        // The quad is cut along the diagonal from vertex 0 to 2, so its vertices must run round
        // the outline.
        if (c.vertexCount == 4)
            step.triangles[1] = {fixedPoint(v[0].position), fixedPoint(v[2].position),
                                 fixedPoint(v[3].position)};
        ++triangleDraws_;
    };

    if (!c.texture) {
        step.source = sources_.solid(c.color, prep, threshold);
        if (!step.source) return;  // a stencil that marks nothing
        // Without a mask the whole box is filled, which is right only for an upright rectangle.
        if (!uprightRectangle(c)) useTriangles();
        ++solidDraws_;
        steps_.push_back(step);
        return;
    }

    // Destination pixel (X, Y) is world point (X, H - Y); view texel (s', t') of the source image.
    TexelRect rect{0, 0, c.texture->width(), c.texture->height(), false};
    const bool wholeRect = texelRectangle(c, rect);
    // With t growing upwards, the texel rows run against the top-first screen rows. A flipped
    // source image lets such a draw still become a plain blit.
    if (wholeRect) rect.upsideDown = dtdy > 0;
    // Putting y = H - Y into s = s0 + dsdx * x + dsdy * y negates the Y factor and moves dsdy * H
    // into the offset. Subtracting rect.x and rect.y then counts texels from the rectangle's own
    // corner.
    double m[2][3] = {{dsdx, -dsdy, s0 + dsdy * height_ - rect.x},
                      {dtdx, -dtdy, t0 + dtdy * height_ - rect.y}};
    if (rect.upsideDown) {
        // Replaces t by height - t to match the flipped image: with 64 rows, t = 64 - Y becomes Y,
        // so the factor -1 turns into 1 and the offset 64 into 0.
        m[1][0] = -m[1][0], m[1][1] = -m[1][1];
        m[1][2] = rect.height - m[1][2];
    }
    step.source = sources_.texels(c.texture, rect, c.color, prep, threshold);
    if (!wholeRect) {
        useTriangles();
    } else {
        ++rectangleDraws_;
    }
    const bool unit = std::fabs(m[0][0] - 1) < 1e-6 && std::fabs(m[0][1]) < 1e-6 &&
                      std::fabs(m[1][0]) < 1e-6 && std::fabs(m[1][1] - 1) < 1e-6;
    if (wholeRect && unit && nearInteger(m[0][2]) && nearInteger(m[1][2])) {
        step.sourceDx = static_cast<int>(std::lround(m[0][2]));
        step.sourceDy = static_cast<int>(std::lround(m[1][2]));
        ++blitDraws_;
    } else {
        step.transformed = true;
        // Pixman's transform leads from destination to source, the direction m already has, in
        // 16.16 fixed point.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) step.transform.matrix[r][k] = pixman_double_to_fixed(m[r][k]);
        step.transform.matrix[2][2] = pixman_fixed_1;
    }
    steps_.push_back(step);
}

// Builds 255 where all tested bits match testRef and 0 elsewhere, valid only inside the step's
// box. For testMask 3 and testRef 1, SRC copies plane 0 and OUT_REVERSE then removes the pixels
// set in plane 1.
pixman_image_t* PixmanReplay::testMaskFor(const Step& step) {
    const Box& b = step.box;
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    // The commonest single-level clip needs no combining: plane 0 already is the mask.
    if (step.testMask == 1 && step.testRef == 1) return plane(0);
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const unsigned bit = 1u << i;
        if (!(step.testMask & bit)) continue;
        const bool inverted = !(step.testRef & bit);
        // OUT_REVERSE can only take away, so when the first tested bit must be clear, the box
        // starts out full.
        if (first && inverted) {
            pixman_fill(testBits_.data(), a8Stride_ / 4, 8, b.x0, b.y0, w, h, 0xff);
        }
        const pixman_op_t op = first && !inverted ? PIXMAN_OP_SRC
                               : inverted         ? PIXMAN_OP_OUT_REVERSE
                                                  : PIXMAN_OP_IN;
        pixman_image_composite32(op, plane(i), nullptr, testMask_, b.x0, b.y0, 0, 0, b.x0, b.y0, w, h);
        first = false;
    }
    return testMask_;
}

void PixmanReplay::composite(const Step& step) {
    const Box& b = step.box;
    if (step.kind == Kind::Restore) {
        Box& dirty = dirty_[step.plane];
        // Only writes since the last restore can have set pixels, so clearing their common box
        // empties the plane. The box is then reset for the next clip.
        if (!dirty.empty()) {
            pixman_fill(planeBits_[step.plane].data(), a8Stride_ / 4, 8, dirty.x0, dirty.y0,
                        dirty.x1 - dirty.x0, dirty.y1 - dirty.y0, 0);
        }
        dirty = Box{};
        return;
    }
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    pixman_image_t* target = screenImage_;
    if (step.kind == Kind::StencilWrite) {
        target = planes_[step.plane];
        Box& dirty = dirty_[step.plane];
        dirty = dirty.empty() ? b
                              : Box{std::min(dirty.x0, b.x0), std::min(dirty.y0, b.y0),
                                    std::max(dirty.x1, b.x1), std::max(dirty.y1, b.y1)};
    }
    // Transform and repeat belong to the image, not to the composite call, so each step sets both,
    // even to none, in case the same image was last used differently.
    pixman_image_set_transform(step.source, step.transformed ? &step.transform : nullptr);
    pixman_image_set_repeat(step.source, step.triangleCount ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    pixman_image_t* mask = nullptr;
    if (step.triangleCount) {
        // pixman_add_triangles adds to what the mask holds, so coverage left by an earlier step
        // must be cleared from this box first.
        pixman_fill(coverageBits_.data(), a8Stride_ / 4, 8, b.x0, b.y0, w, h, 0);
        pixman_add_triangles(coverage_, 0, 0, step.triangleCount, step.triangles);
        mask = coverage_;
    }
    if (step.testMask) {
        pixman_image_t* test = testMaskFor(step);
        if (mask) {
            // A composite takes a single mask, so the test is multiplied into the coverage: 128
            // stays 128 where the test holds 255 and drops to 0 where it holds 0. The result goes
            // into coverage_, because `test` may be a stencil plane that later steps still read.
            pixman_image_composite32(PIXMAN_OP_IN, test, nullptr, coverage_, b.x0, b.y0, 0, 0, b.x0, b.y0, w,
                                     h);
        } else {
            mask = test;
        }
    }
    // A transform expects the destination position itself and does the shift in its matrix. A
    // plain blit adds the offset here: with the box starting at x = 100 and sourceDx = -100,
    // reading starts at texel 0.
    const int sx = step.transformed ? b.x0 : b.x0 + step.sourceDx;
    const int sy = step.transformed ? b.y0 : b.y0 + step.sourceDy;
    // Masks are as large as the screen, so they are read at the same position as the target.
    pixman_image_composite32(step.op, step.source, mask, target, sx, sy, b.x0, b.y0, b.x0, b.y0, w, h);
}

void PixmanReplay::render() {
    // pixman_fill takes its stride in 32-bit words: width_ for the screen, but a8Stride_ / 4 for
    // the a8 masks.
    pixman_fill(screen_.data(), width_, 32, 0, 0, width_, height_, 0xff000000u);
    for (const Step& step : steps_) composite(step);
}

// The counters are filled while the list is prepared, so rendering does not change the text.
std::string PixmanReplay::summary() const {
    char text[320];
    std::snprintf(
        text, sizeof text,
        "%zu steps: %d texel rectangles (%d plain blits), %d polygons through a coverage mask, %d solid, "
        "%d stencil writes, %d stencil-tested draws, %d restores; %d pixman images (%d prepared copies); "
        "%d unmapped blends",
        steps_.size(), rectangleDraws_, blitDraws_, triangleDraws_, solidDraws_, stencilWrites_,
        stencilTests_, restores_, sources_.imagesMade(), sources_.copiesMade(), unmappedBlends_);
    return text;
}

}  // namespace scenebench
