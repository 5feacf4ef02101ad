// Shows a frame on the page's canvas: the changed parts, turned top row first and opaque, are
// copied into an ImageData and put on the canvas (its 1334 x 750 pixels; the page scales the
// element to the window uniformly, between black bars).
#pragma once

#include <vector>

#include "engine/render/PixelRect.h"

namespace engine {
class RenderTarget;
}

namespace qzweb {

void presentFrame(const engine::RenderTarget& frame, const std::vector<engine::PixelRect>& changed);

}  // namespace qzweb
