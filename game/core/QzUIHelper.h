// QzUIHelper: mapping between world points and the pixels of a render texture shown at a scale.
// The texture's displayed rectangle is centred on the world position of the render texture
// node's origin and is w·s × h·s, with w × h the size of its display sprite. All static.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class RenderTexture;
}

class QzUIHelper {
public:
    // True when the point lies inside the displayed rectangle, edges included.
    static bool renderContainsPoint(engine::RenderTexture* render, engine::Vec2 point, float scale);
    // The point in texture pixels, origin at the texture's bottom-left corner.
    static engine::Vec2 scaleToRealPos(engine::RenderTexture* render, engine::Vec2 point, float scale);
    // The displayed rectangle in world coordinates.
    static engine::Rect getRenderRect(engine::RenderTexture* render, float scale);
};
