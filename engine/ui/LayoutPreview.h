// Layout previews: a layout drawn exactly as a scene would show it, without a window, for the
// content tools and the tests.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace engine {

class Image;

// The layout loaded into a fresh scene and drawn on a canvas of `canvas` points (one pixel each)
// cleared to `background`. Rows top first; the caller releases the image. nullptr when the layout
// does not load or the canvas is not a valid target size. The scene and the layout are
// autoreleased: they go with the next drain of the autorelease pool.
Image* renderLayoutPreview(const std::string& layout, Size canvas, Color4B background = {0, 0, 0, 255});

// The preview at the design resolution, written as a PNG (the path is used unchanged).
bool saveLayoutPreview(const std::string& layout, const std::string& pngPath,
                       Color4B background = {0, 0, 0, 255});

}  // namespace engine
