// PixmanReplay: one frame's draw list, as the renderer recorded it for the CpuBackend, composited
// by pixman into a screen-sized image of its own (rows top first), so that pixman's time for the
// same pixel work can stand beside the frame's.
//
// How each command becomes pixman work (docs of the choices in the file's comments):
//   - a textured parallelogram whose texture coordinates span a whole rectangle of texels (every
//     sprite, region and render texture) composites an image of that rectangle through the
//     draw's affine map (bilinear, or nearest for nearest textures), over the parallelogram's
//     bounding box of covered pixel centres; a one-to-one map at a whole-pixel offset is a plain
//     untransformed composite. Beyond the rectangle pixman samples transparency, so the
//     parallelogram's own edges bound it;
//   - any other polygon (triangles, and quads whose texels are not a rectangle) is coverage
//     rasterised by pixman into an a8 mask (pixman_add_triangles, antialiased) and composited
//     through it, the texture clamped at its edges (PIXMAN_REPEAT_PAD, as we clamp);
//   - blend functions: (one, one minus source alpha) OVER; (zero, one minus source alpha)
//     OUT_REVERSE; (one, zero) SRC; (one, one) ADD; (source alpha, one minus source alpha) OVER of
//     the colours premultiplied once; (source alpha, one) ADD of every channel premultiplied once.
//     Anything else is drawn with OVER and counted as unmapped in summary();
//   - stencil: one a8 plane per stencil bit. A write composites (ADD) an a8 image of the texels
//     already compared with the threshold, sampled nearest, so the plane is set where the texel
//     under the pixel centre passes, where we compare the bilinear sample: the outlines differ by
//     up to half a texel. A test composites through the plane (one level) or through the planes
//     combined with IN / OUT_REVERSE over the draw's box (nested or inverted clips). Restoring a
//     bit clears the box its writes touched, as we do.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PixmanSources.h"
#include "engine/render/DrawCommand.h"

namespace scenebench {

class PixmanReplay {
public:
    // The list is turned into pixman steps once; the textures it names must stay alive (and
    // unchanged, for the comparison) while the replay is used.
    PixmanReplay(const std::vector<engine::DrawCommand>& commands, int width, int height,
                 pixman_format_code_t format);
    ~PixmanReplay();
    PixmanReplay(const PixmanReplay&) = delete;
    PixmanReplay& operator=(const PixmanReplay&) = delete;

    // Clears to opaque black, as the screen renderer does, and composites every step.
    void render();
    const std::uint32_t* pixels() const { return screen_.data(); }
    // What the list became: counts of each kind of step.
    std::string summary() const;

private:
    enum class Kind : std::uint8_t { Draw, StencilWrite, Restore };
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    struct Step {
        Kind kind = Kind::Draw;
        pixman_op_t op = PIXMAN_OP_OVER;
        pixman_image_t* source = nullptr;
        bool transformed = false;
        pixman_transform_t transform{};
        int sourceDx = 0, sourceDy = 0;  // untransformed: source pixel = destination pixel + this
        Box box;                         // destination pixels, rows top first, inside the screen
        int triangleCount = 0;           // 0: no coverage mask
        pixman_triangle_t triangles[2]{};
        int plane = 0;  // StencilWrite, Restore: the bit's index
        std::uint8_t testMask = 0, testRef = 0;
    };

    void prepare(const engine::DrawCommand& command);
    pixman_image_t* plane(int index);
    // The mask a stencil test composites through over `box` (one of the planes, or testMask_).
    pixman_image_t* testMaskFor(const Step& step);
    void composite(const Step& step);

    int width_, height_;
    pixman_format_code_t format_;
    PixmanSources sources_;
    std::vector<Step> steps_;
    std::vector<std::uint32_t> screen_;
    pixman_image_t* screenImage_ = nullptr;
    int a8Stride_;  // bytes
    std::vector<std::uint32_t> planeBits_[8];
    pixman_image_t* planes_[8] = {};
    Box dirty_[8];  // what the writes since the last restore touched, per plane
    std::vector<std::uint32_t> testBits_, coverageBits_;
    pixman_image_t* testMask_ = nullptr;
    pixman_image_t* coverage_ = nullptr;

    // For summary().
    int rectangleDraws_ = 0, blitDraws_ = 0, triangleDraws_ = 0, stencilWrites_ = 0, stencilTests_ = 0,
        restores_ = 0, unmappedBlends_ = 0, solidDraws_ = 0;
};

}  // namespace scenebench
