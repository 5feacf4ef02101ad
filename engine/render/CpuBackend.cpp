// CpuBackend: polygon set-up, span walking and the stencil plane's bookkeeping. The per-pixel
// work lives in PixelSpans.cpp.
//
// Each draw is set up once: the affine map from target pixels to texel coordinates, the way its
// texels are fetched (solid, exact copy, bilinear, nearest) and, for the common blends, one fused
// kernel. Then every covered row contributes one span, clipped to the target.
#include "engine/render/CpuBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

using detail::Fixed;

constexpr int kChunk = 256;
// Axis-aligned draws up to this wide (after clipping to the target) share one table of horizontal
// samples across their rows: wide enough for a draw across the whole 1334-point screen.
constexpr int kMaxColumns = 2048;

// floor and ceil to integers for values well inside the 64-bit range, without a library call or
// a branch (the fractions of sprite corners are as good as random).
std::int64_t floorToInt(double v) {
    const auto i = static_cast<std::int64_t>(v);
    return i - static_cast<std::int64_t>(static_cast<double>(i) > v);
}
std::int64_t ceilToInt(double v) {
    const auto i = static_cast<std::int64_t>(v);
    return i + static_cast<std::int64_t>(static_cast<double>(i) < v);
}

// The first pixel whose centre lies at or after `edge`, clamped to [0, limit]: the edge is clamped
// before it is converted, so a corner far off the target (or not a number at all) stays in range.
int pixelFrom(double edge, int limit) {
    double centre = edge - 0.5;
    if (!(centre > -1.0)) centre = -1.0;  // also when not a number
    if (centre > limit) centre = limit;
    return static_cast<int>(std::max<std::int64_t>(0, ceilToInt(centre)));
}

Fixed toFixed(double value) {
    value = std::min(std::max(value, -1073741824.0), 1073741824.0);
    return floorToInt(value * 4294967296.0 + 0.5);
}

constexpr Fixed kHalfTexel = Fixed{1} << (detail::kFixedShift - 1);
// Bilinear positions are rounded to the nearest weight step (as GPUs round to their sub-texel
// precision), so a position a rounding error away from a texel centre samples that texel exactly.
constexpr Fixed kHalfWeightStep = Fixed{1} << (detail::kFixedShift - detail::kWeightBits - 1);

bool nearly(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// ============================================================================================
// Stencil bookkeeping
// ============================================================================================

// The rectangle of the plane touched per stencil bit, so restoring a bit clears only that.
struct StencilDirt {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;

    void add(int y, int xBegin, int xEnd) {
        if (!any) {
            x0 = xBegin, x1 = xEnd, y0 = y, y1 = y + 1;
            any = true;
            return;
        }
        x0 = std::min(x0, xBegin), x1 = std::max(x1, xEnd);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
};

struct ExecutionState {
    StencilDirt dirt[8];
    // Only pixels inside it are drawn; the target's colour texels, asked for once per list.
    PixelRect clip;
    std::uint32_t* pixels = nullptr;
};

int bitIndex(std::uint8_t bit) {
    int i = 0;
    while (i < 7 && !(bit & (1u << i))) ++i;
    return i;
}

void restoreStencil(std::uint8_t bit, RenderTarget& target, ExecutionState& state) {
    StencilDirt& dirt = state.dirt[bitIndex(bit)];
    if (!dirt.any || !target.hasStencil()) return;
    const auto keep = static_cast<std::uint8_t>(~bit);
    for (int y = dirt.y0; y < dirt.y1; ++y) {
        std::uint8_t* row = target.stencil() + static_cast<std::size_t>(y) * target.width();
        for (int x = dirt.x0; x < dirt.x1; ++x) row[x] &= keep;
    }
    dirt = StencilDirt{};
}

// ============================================================================================
// One polygon
// ============================================================================================

class PolygonDraw {
public:
    PolygonDraw(const DrawCommand& command, RenderTarget& target, ExecutionState& state)
        : command_(command), target_(target), state_(state) {}

    void run();

private:
    enum class Fetch { Solid, Copy, Bilinear, Nearest };
    // An opaque texture under either alpha blend, at full opacity: every pixel becomes the texel.
    bool replacesTarget() const;

    bool setUpMapping();
    void chooseFetch();
    // Finds the draw's columns, clipped to the target; false when too wide for the table.
    bool prepareColumns();
    // Fills columns_ for them, from texel coordinate s at column columnsBegin_.
    void buildColumns(Fixed s);
    void walkRows();
    // s and t: texel coordinates (texel centres at whole numbers) of pixel x0's centre.
    void drawSpan(int y, int x0, int x1, Fixed s, Fixed t);
    // Source pixels for `count` pixels from x: in buffer_, or straight from the texture.
    const std::uint32_t* fetch(int y, int x, int count, Fixed s, Fixed t);
    // The same, multiplied by the draw's colour.
    const std::uint32_t* colouredSource(int y, int x, int count, Fixed s, Fixed t);

    double sAt(double x, double y) const { return s0_ + dsdx_ * x + dsdy_ * y; }
    double tAt(double x, double y) const { return t0_ + dtdx_ * x + dtdy_ * y; }

    const DrawCommand& command_;
    RenderTarget& target_;
    ExecutionState& state_;
    detail::TexelSource texture_{nullptr, 1, 1};
    Fetch fetch_ = Fetch::Solid;
    detail::FusedSpan fused_ = nullptr;
    // A solid colour's own blend kernel, where the path has one.
    detail::SolidSpan solid_ = nullptr;
    // The blend's loops, found once rather than per row.
    detail::BlendLoops blendLoops_;
    bool modulate_ = false;
    bool writeStencil_ = false;
    bool testStencil_ = false;
    // An opaque solid drawn with either alpha blend replaces what lies under it: a plain fill.
    bool opaqueFill_ = false;
    // An exact copy of opaque texels, likewise: copied, not blended (full-screen backgrounds).
    bool opaqueCopy_ = false;
    // Texel coordinates (in texels) as affine functions of the target position.
    double s0_ = 0, dsdx_ = 0, dsdy_ = 0, t0_ = 0, dtdx_ = 0, dtdy_ = 0;
    Fixed dsFixed_ = 0, dtFixed_ = 0;        // per pixel to the right
    Fixed dsRowFixed_ = 0, dtRowFixed_ = 0;  // per row up
    int copyStepX_ = 1, copyStepY_ = 1;
    long copyS0_ = 0, copyT0_ = 0;
    std::uint32_t buffer_[kChunk];
    bool usesColumns_ = false;
    int columnsBegin_ = 0;  // target column of columns_[0]
    int columnsEnd_ = 0;
    detail::ColumnSample columns_[kMaxColumns];
};

void PolygonDraw::run() {
    const DrawCommand& c = command_;
    if (c.stencil == StencilMode::Write) {
        if (!target_.hasStencil()) return;
        writeStencil_ = true;
    }
    testStencil_ = c.stencil == StencilMode::Test && target_.hasStencil();
    blendLoops_ = detail::blendLoopsFor(c.blend);
    for (int i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = c.vertices[i];
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y)) {
            return;
        }
    }
    if (c.texture) texture_ = {c.texture->texels(), c.texture->width(), c.texture->height()};
    if (!setUpMapping()) return;
    chooseFetch();
    walkRows();
}

bool PolygonDraw::setUpMapping() {
    const DrawVertex* v = command_.vertices;
    const double tw = texture_.width, th = texture_.height;
    const double e1x = double(v[1].position.x) - v[0].position.x,
                 e1y = double(v[1].position.y) - v[0].position.y;
    const double e2x = double(v[2].position.x) - v[0].position.x,
                 e2y = double(v[2].position.y) - v[0].position.y;
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return false;  // no area
    const double s = double(v[0].texCoord.x) * tw, t = double(v[0].texCoord.y) * th;
    const double ds1 = double(v[1].texCoord.x) * tw - s, ds2 = double(v[2].texCoord.x) * tw - s;
    const double dt1 = double(v[1].texCoord.y) * th - t, dt2 = double(v[2].texCoord.y) * th - t;
    dsdx_ = (ds1 * e2y - ds2 * e1y) / det;
    dsdy_ = (ds2 * e1x - ds1 * e2x) / det;
    dtdx_ = (dt1 * e2y - dt2 * e1y) / det;
    dtdy_ = (dt2 * e1x - dt1 * e2x) / det;
    s0_ = s - dsdx_ * v[0].position.x - dsdy_ * v[0].position.y;
    t0_ = t - dtdx_ * v[0].position.x - dtdy_ * v[0].position.y;
    dsFixed_ = toFixed(dsdx_);
    dtFixed_ = toFixed(dtdx_);
    dsRowFixed_ = toFixed(dsdy_);
    dtRowFixed_ = toFixed(dtdy_);
    return true;
}

void PolygonDraw::chooseFetch() {
    const DrawCommand& c = command_;
    if (!c.texture) {
        const Color4B k = c.color;
        const std::uint32_t word = std::uint32_t(k.r) | std::uint32_t(k.g) << 8 | std::uint32_t(k.b) << 16 |
                                   std::uint32_t(k.a) << 24;
        std::fill_n(buffer_, kChunk, word);
        fetch_ = Fetch::Solid;
        opaqueFill_ = k.a == 255 && !writeStencil_ && !testStencil_ &&
                      (c.blend == BlendFunc::premultiplied() || c.blend == BlendFunc::straight());
        if (!opaqueFill_ && !writeStencil_) solid_ = detail::solidSpanFor(c.blend);
        return;
    }
    modulate_ = c.color != Color4B{255, 255, 255, 255};
    // One target pixel per texel, both axes, possibly mirrored: with unit steps every pixel centre
    // is a whole number of texels from any other, so checking one pixel is enough.
    const double tol = 1e-6;
    const bool unit = nearly(std::fabs(dsdx_), 1, tol) && nearly(dsdy_, 0, tol) && nearly(dtdx_, 0, tol) &&
                      nearly(std::fabs(dtdy_), 1, tol);
    const double cx = std::floor(c.vertices[0].position.x) + 0.5,
                 cy = std::floor(c.vertices[0].position.y) + 0.5;
    const double fs = sAt(cx, cy) - 0.5, ft = tAt(cx, cy) - 0.5;
    if (unit && nearly(fs, std::round(fs), 1e-3) && nearly(ft, std::round(ft), 1e-3)) {
        fetch_ = Fetch::Copy;
        copyStepX_ = dsdx_ > 0 ? 1 : -1;
        copyStepY_ = dtdy_ > 0 ? 1 : -1;
        // The texel under pixel (0, 0)'s centre: every pixel's lies whole steps from it, within
        // a few thousandths of a texel of the centre its own coordinates give.
        copyS0_ = std::lround(sAt(0.5, 0.5) - 0.5);
        copyT0_ = std::lround(tAt(0.5, 0.5) - 0.5);
        opaqueCopy_ = replacesTarget();
        return;
    }
    if (c.texture->filter() == Texture2D::Filter::Nearest) {
        fetch_ = Fetch::Nearest;
        return;
    }
    fetch_ = Fetch::Bilinear;
    if (writeStencil_) {
        // Built per draw in walkRows from the rows' own s, so the samples are the span's exactly.
        usesColumns_ = dtFixed_ == 0 && dsRowFixed_ == 0 && prepareColumns();
        return;
    }
    detail::FusedWalk walk = dtFixed_ == 0 ? detail::FusedWalk::FixedRow : detail::FusedWalk::Free;
    if (walk == detail::FusedWalk::FixedRow && dsRowFixed_ == 0 && prepareColumns()) {
        const bool magnified = std::llabs(dsFixed_) <= Fixed{1} << detail::kFixedShift;
        walk = magnified ? detail::FusedWalk::MagnifiedColumns : detail::FusedWalk::Columns;
        usesColumns_ = true;
    }
    fused_ = detail::fusedSpanFor(c.blend, texture_.width, texture_.height, modulate_, testStencil_, walk);
}

bool PolygonDraw::replacesTarget() const {
    const DrawCommand& c = command_;
    return c.color.a == 255 && !writeStencil_ && !testStencil_ &&
           (c.blend == BlendFunc::premultiplied() || c.blend == BlendFunc::straight()) && c.texture->isOpaque();
}

bool PolygonDraw::prepareColumns() {
    if (texture_.width < 2) return false;
    double minX = command_.vertices[0].position.x, maxX = minX;
    for (int i = 1; i < command_.vertexCount; ++i) {
        minX = std::min<double>(minX, command_.vertices[i].position.x);
        maxX = std::max<double>(maxX, command_.vertices[i].position.x);
    }
    // Every pixel whose centre can lie inside, clipped to the target.
    const int begin = pixelFrom(minX, target_.width());
    const int end = pixelFrom(maxX, target_.width());
    if (end - begin > kMaxColumns) return false;
    // Only the clip's columns, with the samples the whole draw has there (s steps exactly).
    columnsBegin_ = std::max(begin, state_.clip.x0);
    columnsEnd_ = std::max(columnsBegin_, std::min(end, state_.clip.x1));
    if (!writeStencil_) {
        buildColumns(toFixed(sAt(begin + 0.5, 0.5) - 0.5) + kHalfWeightStep +
                     static_cast<Fixed>(columnsBegin_ - begin) * dsFixed_);
    }
    return true;
}

void PolygonDraw::buildColumns(Fixed s) {
    if (columnsEnd_ > columnsBegin_) {
        detail::buildColumns(s, dsFixed_, texture_.width, columns_, columnsEnd_ - columnsBegin_);
    }
}

void PolygonDraw::walkRows() {
    const DrawCommand& c = command_;
    // Edges, each from its lower to its upper end, so that neighbours compute identical crossings.
    struct Edge {
        double y0, y1, x0, dxdy;
    };
    Edge edges[4];
    int edgeCount = 0;
    const int n = c.vertexCount;
    double minY = c.vertices[0].position.y, maxY = minY;
    for (int i = 0; i < n; ++i) {
        Vec2 a = c.vertices[i].position;
        Vec2 b = c.vertices[(i + 1) % n].position;
        minY = std::min<double>(minY, a.y), maxY = std::max<double>(maxY, a.y);
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        edges[edgeCount++] = {a.y, b.y, a.x, (double(b.x) - a.x) / (double(b.y) - a.y)};
    }
    // Rows whose centre lies in [minY, maxY); in each, pixels whose centre lies in [left, right).
    const int rowBegin = pixelFrom(minY, target_.height());
    const int rowEnd = std::min(pixelFrom(maxY, target_.height()), state_.clip.y1);
    // Texel coordinates at the centre of pixel (0, row), stepped in fixed point from row to row.
    Fixed sRow = toFixed(sAt(0.5, rowBegin + 0.5) - 0.5);
    Fixed tRow = toFixed(tAt(0.5, rowBegin + 0.5) - 0.5);
    if (writeStencil_ && usesColumns_) buildColumns(sRow + columnsBegin_ * dsFixed_ + kHalfWeightStep);
    // A clipped draw starts at the clip's first row with the very texel coordinates the whole draw
    // has there, so its pixels are those of the whole draw.
    const int firstRow = std::max(rowBegin, state_.clip.y0);
    sRow += static_cast<Fixed>(firstRow - rowBegin) * dsRowFixed_;
    tRow += static_cast<Fixed>(firstRow - rowBegin) * dtRowFixed_;
    // An upright rectangle (two vertical edges over its whole height) has the same span in every row.
    const bool upright = edgeCount == 2 && edges[0].dxdy == 0 && edges[1].dxdy == 0;
    int x0 = 0, x1 = 0;
    auto spanOf = [&](double left, double right) {
        x0 = std::max(pixelFrom(left, target_.width()), state_.clip.x0);
        x1 = std::min(pixelFrom(right, target_.width()), state_.clip.x1);
    };
    if (upright) spanOf(std::min(edges[0].x0, edges[1].x0), std::max(edges[0].x0, edges[1].x0));
    for (int y = firstRow; y < rowEnd; ++y, sRow += dsRowFixed_, tRow += dtRowFixed_) {
        if (!upright) {
            const double yc = y + 0.5;
            double left = 1e30, right = -1e30;
            for (int e = 0; e < edgeCount; ++e) {
                const Edge& edge = edges[e];
                if (yc < edge.y0 || yc >= edge.y1) continue;
                const double x = edge.x0 + (yc - edge.y0) * edge.dxdy;
                left = std::min(left, x), right = std::max(right, x);
            }
            if (left >= right) continue;
            spanOf(left, right);
        }
        if (x0 >= x1) continue;
        // Rows are far apart in memory: ask for the next rows' pixels while this one is drawn.
        if (y + 2 < rowEnd) {
            const std::uint32_t* ahead = state_.pixels + static_cast<std::size_t>(y + 2) * target_.width();
            __builtin_prefetch(ahead + x0, 1);
            __builtin_prefetch(ahead + x1 - 1, 1);
        }
        drawSpan(y, x0, x1, sRow + x0 * dsFixed_, tRow + x0 * dtFixed_);
    }
}

const std::uint32_t* PolygonDraw::fetch(int y, int x, int count, Fixed s, Fixed t) {
    if (fetch_ == Fetch::Solid) return buffer_;
    if (fetch_ == Fetch::Copy) {
        const long row = copyT0_ + static_cast<long>(copyStepY_) * y;
        const long first = copyS0_ + static_cast<long>(copyStepX_) * x;
        const long last = first + static_cast<long>(copyStepX_) * (count - 1);
        const bool inside = row >= 0 && row < texture_.height && std::min(first, last) >= 0 &&
                            std::max(first, last) < texture_.width;
        if (inside) {
            const std::uint32_t* texels =
                texture_.texels + static_cast<std::size_t>(row) * texture_.width + first;
            if (copyStepX_ < 0) {
                detail::copyReversed(texels, buffer_, count);
                return buffer_;
            }
            if (!modulate_) return texels;
            std::copy_n(texels, count, buffer_);
            return buffer_;
        }
        // Partly off the texture: sample with clamping, which at texel centres is still exact.
    }
    if (fetch_ == Fetch::Nearest) {
        detail::fetchNearest(texture_, s + kHalfTexel, t + kHalfTexel, dsFixed_, dtFixed_, buffer_, count);
    } else {
        detail::fetchBilinear(texture_, s + kHalfWeightStep, t + kHalfWeightStep, dsFixed_, dtFixed_, buffer_,
                              count);
    }
    return buffer_;
}

const std::uint32_t* PolygonDraw::colouredSource(int y, int x, int count, Fixed s, Fixed t) {
    const std::uint32_t* src = fetch(y, x, count, s, t);
    if (!modulate_) return src;
    if (src != buffer_) std::copy_n(src, count, buffer_);
    detail::modulate(buffer_, count, command_.color);
    return buffer_;
}

void PolygonDraw::drawSpan(int y, int x0, int x1, Fixed s, Fixed t) {
    const std::size_t rowOffset = static_cast<std::size_t>(y) * target_.width();
    std::uint32_t* dst = state_.pixels + rowOffset;
    std::uint8_t* stencil = target_.hasStencil() ? target_.stencil() + rowOffset : nullptr;
    if (fused_) {
        fused_(texture_, s + kHalfWeightStep, t + kHalfWeightStep, dsFixed_, dtFixed_, command_.color,
               dst + x0, x1 - x0, testStencil_ ? stencil + x0 : nullptr, command_.stencilMask,
               command_.stencilRef, usesColumns_ ? columns_ + (x0 - columnsBegin_) : nullptr);
        return;
    }
    if (opaqueFill_) {
        detail::fillSpan(dst + x0, x1 - x0, buffer_[0]);
        return;
    }
    if (solid_) {
        solid_(buffer_[0], dst + x0, x1 - x0, testStencil_ ? stencil + x0 : nullptr, command_.stencilMask,
               command_.stencilRef);
        return;
    }
    if (opaqueCopy_) {
        for (int x = x0; x < x1; x += kChunk, s += kChunk * dsFixed_, t += kChunk * dtFixed_) {
            const int count = std::min(kChunk, x1 - x);
            std::copy_n(colouredSource(y, x, count, s, t), count, dst + x);
        }
        return;
    }
    if (writeStencil_) state_.dirt[bitIndex(command_.stencilBit)].add(y, x0, x1);
    if (writeStencil_ && fetch_ == Fetch::Bilinear && texture_.width >= 2 && texture_.height >= 2) {
        detail::writeStencilBilinear(texture_, s + kHalfWeightStep, t + kHalfWeightStep, dsFixed_, dtFixed_,
                                     command_.color.a, stencil + x0, x1 - x0, command_.stencilBit,
                                     command_.alphaThreshold,
                                     usesColumns_ ? columns_ + (x0 - columnsBegin_) : nullptr);
        return;
    }
    for (int x = x0; x < x1; x += kChunk, s += kChunk * dsFixed_, t += kChunk * dtFixed_) {
        const int count = std::min(kChunk, x1 - x);
        const std::uint32_t* src = colouredSource(y, x, count, s, t);
        if (writeStencil_) {
            detail::writeStencil(src, stencil + x, count, command_.stencilBit, command_.alphaThreshold);
        } else if (blendLoops_.plain) {
            testStencil_ ? blendLoops_.masked(src, dst + x, count, stencil + x, command_.stencilMask, command_.stencilRef)
                         : blendLoops_.plain(src, dst + x, count);
        } else {
            detail::blendSpan(command_.blend, src, dst + x, count, testStencil_ ? stencil + x : nullptr,
                              command_.stencilMask, command_.stencilRef);
        }
    }
}

// ============================================================================================
// Stencil writes that do not change
// ============================================================================================

// A write seen unchanged before sets the bits it set then (StencilMaskCache), within the part of
// the target being drawn; a write seen for the second time, whole inside that part, is drawn and
// its bits captured: those set afterwards that were not set before.
void writeStencilRemembered(StencilMaskCache& cache, const DrawCommand& command, RenderTarget& target,
                            ExecutionState& state, PixelRect bounds) {
    const std::uint64_t targetSerial = target.colorTexture()->serial();
    const std::uint8_t bit = command.stencilBit;
    const auto width = static_cast<std::size_t>(target.width());
    bool remember = false;
    if (auto mask = cache.find(command, targetSerial, remember)) {
        const PixelRect& m = mask->rect;
        const PixelRect r = m.intersectedWith(state.clip);
        if (r.empty()) return;
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint8_t* row = target.stencil() + static_cast<std::size_t>(y) * width;
            const std::uint8_t* set =
                mask->set.data() + static_cast<std::size_t>(y - m.y0) * (m.x1 - m.x0) + (r.x0 - m.x0);
            for (int x = r.x0; x < r.x1; ++x) row[x] |= static_cast<std::uint8_t>(*set++ & bit);
        }
        state.dirt[bitIndex(bit)].add(r.y0, r.x0, r.x1);
        state.dirt[bitIndex(bit)].add(r.y1 - 1, r.x0, r.x1);
        return;
    }
    if (!remember || !(bounds == drawBounds(command, {0, 0, target.width(), target.height()}))) {
        PolygonDraw(command, target, state).run();
        return;
    }
    auto mask = std::make_shared<StencilMaskCache::Mask>();
    mask->rect = bounds;
    mask->set.resize(static_cast<std::size_t>(bounds.area()));
    std::uint8_t* out = mask->set.data();
    for (int y = bounds.y0; y < bounds.y1; ++y) {
        const std::uint8_t* row = target.stencil() + static_cast<std::size_t>(y) * width;
        for (int x = bounds.x0; x < bounds.x1; ++x) *out++ = row[x] & bit;
    }
    PolygonDraw(command, target, state).run();
    out = mask->set.data();
    for (int y = bounds.y0; y < bounds.y1; ++y) {
        const std::uint8_t* row = target.stencil() + static_cast<std::size_t>(y) * width;
        for (int x = bounds.x0; x < bounds.x1; ++x, ++out) *out = static_cast<std::uint8_t>(row[x] & bit & ~*out);
    }
    cache.store(command, targetSerial, std::move(mask));
}

}  // namespace

void CpuBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target) {
    execute(commands, target, PixelRect{0, 0, target.width(), target.height()}, Noting::Note);
}

void CpuBackend::execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip,
                         Noting noting) {
    ExecutionState state;
    state.clip = clip.intersectedWith({0, 0, target.width(), target.height()});
    if (state.clip.empty()) return;
    if (noting == Noting::AlreadyNoted) {
        state.pixels = const_cast<std::uint32_t*>(static_cast<const RenderTarget&>(target).pixels());
    } else {
        // What the list can change, so a texture made of this target knows which texels changed.
        PixelRect changed;
        for (const DrawCommand& command : commands) {
            if (command.stencil != StencilMode::Write) changed = changed.unitedWith(drawBounds(command, state.clip));
        }
        state.pixels = target.pixelsForWriting(changed);
    }
    bool warnedNoStencil = false;
    for (const DrawCommand& command : commands) {
        if (command.type == DrawCommand::Type::RestoreStencil) {
            restoreStencil(command.stencilBit, target, state);
            continue;
        }
        if (command.stencil != StencilMode::Off && !target.hasStencil() && !warnedNoStencil) {
            logWarning("RENDER: clipping into a target without a stencil plane; content drawn unclipped");
            warnedNoStencil = true;
        }
        // A draw wholly outside the clip costs nothing (partial redraws clip the whole list).
        const PixelRect bounds = drawBounds(command, state.clip);
        if (bounds.empty()) continue;
        if (command.stencil == StencilMode::Write && target.hasStencil()) {
            writeStencilRemembered(stencilMasks_, command, target, state, bounds);
            continue;
        }
        PolygonDraw(command, target, state).run();
    }
}


}  // namespace engine
