// FrameDamage: what changed on the screen since the last frame, found by comparing this frame's
// draw list with the last one's.
//
// Two draws are the same when every field of the command is, and their textures are the same
// texture (by serial, never by address) with the same content version; a stencil restore stands
// for the area its stencil wrote. Where the lists differ, the areas of the differing draws of both
// frames are damaged; every pixel outside them is drawn by the same draws in the same order, so
// it keeps its colour. A draw whose texture changed only in some texels (a stroke on a canvas)
// damages only where those texels are drawn. Nothing damaged means nothing visible changed: no
// redraw, no present.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/PixelRect.h"

namespace engine {

class FrameDamage {
public:
    // At most this many rectangles; more are merged into their nearest.
    static constexpr std::size_t kMaxRects = 8;

    // Compares `commands` with the list given last time and remembers them. Returns the
    // rectangles of `screen` to redraw: none when nothing changed, the whole screen the first time.
    const std::vector<PixelRect>& compare(const std::vector<DrawCommand>& commands, PixelRect screen);
    // The next comparison damages the whole screen (a new framebuffer, a new clear colour).
    void forget() { known_ = false; }

    // Adds `rect` to `rects`: into one whose union with it is no larger than the two apart, else as
    // a rectangle of its own, or, once there are kMaxRects, into the one it grows least.
    static void addMerged(std::vector<PixelRect>& rects, PixelRect rect);

private:
    struct Entry {
        DrawCommand command;
        std::uint64_t textureSerial;
        std::uint64_t textureVersion;
        PixelRect bounds;  // every pixel the draw (or the restored stencil) can change
        bool operator==(const Entry& other) const;
    };
    void record(const std::vector<DrawCommand>& commands, PixelRect screen);
    // True when the two differ only in their texture's content, with `area` the part of the
    // screen the texels that changed are drawn to.
    static bool onlyTexelsChanged(const Entry& before, const Entry& now, PixelRect& area);

    std::vector<Entry> previous_;
    std::vector<Entry> current_;
    std::vector<PixelRect> damage_;
    PixelRect screen_;
    bool known_ = false;
};

}  // namespace engine
