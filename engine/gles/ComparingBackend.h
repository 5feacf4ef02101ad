// ComparingBackend: draws with the GL backend and checks every list against the CPU backend.
//
// Each list is also drawn by the CPU backend into a copy of the target as it was, and the two
// results are compared pixel by pixel. A pixel may differ by at most kTolerance levels a
// channel; beyond that it is excused only when its centre lies within edgeDistance() of an edge
// of a draw of the list (the two rasterisers may decide a pixel on an edge differently) or when the
// list's clipping would mark it differently with thresholds 1.5 levels either side (its stencil
// alpha lies at the threshold), or when a bilinear draw over it samples within kGridDistance of a
// boundary of the 1/128-texel weight grid both backends round positions to (GL interpolates
// texture coordinates in float, so such a position may be weighted by the neighbouring step:
// up to 2 levels a draw, which stacked draws add up), or when it lies beyond the tolerance by no
// more than the number of straight-alpha draws over it (GL may round the blend's two terms
// apart, llvmpipe does, where the CPU rounds their sum once). Anything else is a mismatch. The target keeps the GL result, so
// a run goes on exactly as a GL run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/gles/GlesBackend.h"
#include "engine/render/RenderTarget.h"

namespace engine::gles {

struct BackendDifferences {
    long lists = 0;
    long pixels = 0;           // compared
    long differing = 0;        // differing at all
    long edgePixels = 0;       // beyond the tolerance, excused as on an edge
    long thresholdPixels = 0;  // beyond the tolerance, excused as at a clip's threshold
    long gridPixels = 0;       // beyond the tolerance, excused as sampled at a weight-grid boundary
    long stackedPixels = 0;    // beyond the tolerance by no more than its straight-blended draws
    long mismatches = 0;       // beyond the tolerance and not excused
    int largestDifference = 0; // over the pixels that are not excused
    std::string firstMismatch; // "W x H target, pixel (x, y): gl r g b a, cpu r g b a"

    std::string summary() const;
};

class ComparingBackend : public RenderBackend {
public:
    static constexpr int kTolerance = 2;
    // 1/1000 of a pixel, or one step of the GL rasteriser's sub-pixel grid where that is coarser
    // (GL snaps vertices to it: 1/256 on llvmpipe, as little as 1/16 allowed).
    static constexpr double kEdgeDistance = 1.0 / 1000.0;
    double edgeDistance() const;
    // Texels: GL interpolates texture coordinates in float across a target up to 1334 pixels wide,
    // which is good to a few 1/10000 of a texel.
    static constexpr double kGridDistance = 1.0 / 1024.0;

    explicit ComparingBackend(GlesBackend& gles) : gles_(gles) {}

    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target) override;
    void execute(const std::vector<DrawCommand>& commands, RenderTarget& target, PixelRect clip) override;

    const BackendDifferences& differences() const { return differences_; }
    void resetDifferences() { differences_ = {}; }

private:
    RenderTarget& scratch(int slot, const RenderTarget& like);
    bool nearThreshold(const std::vector<DrawCommand>& commands, const RenderTarget& before, PixelRect clip,
                       int x, int y);

    GlesBackend& gles_;
    BackendDifferences differences_;
    // Copies of targets by (slot, width, height, stencil): the target before the list, its CPU
    // result, and the CPU results with lowered and raised thresholds.
    std::map<std::tuple<int, int, int, bool>, std::unique_ptr<RenderTarget>> scratch_;
    bool thresholdsDrawn_ = false;
    std::vector<DrawCommand> shifted_;
};

}  // namespace engine::gles
