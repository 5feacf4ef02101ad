#include "WebPresent.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/render/RenderTarget.h"

namespace qzweb {
namespace {

// Rows [top, top + rows) of the staged frame go into the canvas's ImageData (copied: an ImageData
// cannot look into the module's shared memory), and the rectangle is put on the canvas.
EM_JS(void, jsPutRect, (const std::uint8_t* staged, int width, int height, int x, int top, int w, int rows), {
    const page = Module.qzPage;
    if (!page.image || page.image.width !== width || page.image.height !== height) {
        page.canvas.width = width;
        page.canvas.height = height;
        page.image = page.context.createImageData(width, height);
    }
    const begin = top * width * 4;
    page.image.data.set(HEAPU8.subarray(staged + begin, staged + begin + rows * width * 4), begin);
    page.context.putImageData(page.image, 0, 0, x, top, w, rows);
});

}  // namespace

void presentFrame(const engine::RenderTarget& frame, const std::vector<engine::PixelRect>& changed) {
    static std::vector<std::uint32_t> staged;
    const int w = frame.width();
    const int h = frame.height();
    std::vector<engine::PixelRect> copy = changed;
    if (staged.size() != static_cast<std::size_t>(w) * h) {
        staged.assign(static_cast<std::size_t>(w) * h, 0);
        copy.assign(1, {0, 0, w, h});
    }
    const std::uint32_t* source = frame.pixels();
    for (const engine::PixelRect& rect : copy) {
        // The framebuffer's row 0 is its bottom row; the canvas's is its top. The screen is opaque.
        const int top = h - rect.y1;
        for (int row = rect.y0; row < rect.y1; ++row) {
            const std::uint32_t* from = source + static_cast<std::size_t>(row) * w;
            std::uint32_t* to = staged.data() + static_cast<std::size_t>(h - 1 - row) * w;
            for (int x = rect.x0; x < rect.x1; ++x) to[x] = from[x] | 0xff000000u;
        }
        jsPutRect(reinterpret_cast<const std::uint8_t*>(staged.data()), w, h, rect.x0, top, rect.x1 - rect.x0,
                  rect.y1 - rect.y0);
    }
}

}  // namespace qzweb
