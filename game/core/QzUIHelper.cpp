// QzUIHelper: render-texture geometry for touch handling.
#include "game/core/QzUIHelper.h"

#include "engine/nodes/RenderTexture.h"

// Relates world-space touch points to a render texture drawn at a given scale, taking the node's
// origin as the centre of the picture. One pair of methods tests for a hit, the other maps a point
// to unscaled picture coordinates.
engine::Rect QzUIHelper::getRenderRect(engine::RenderTexture* render, float scale) {
    const engine::Vec2 origin = render->convertToWorldSpace(engine::Vec2{0, 0});
    const engine::Size size = render->sprite()->contentSize();
    const float width = size.width * scale;
    const float height = size.height * scale;
    return {origin.x - width / 2, origin.y - height / 2, width, height};
}

bool QzUIHelper::renderContainsPoint(engine::RenderTexture* render, engine::Vec2 point, float scale) {
    return getRenderRect(render, scale).containsPoint(point);
}

engine::Vec2 QzUIHelper::scaleToRealPos(engine::RenderTexture* render, engine::Vec2 point, float scale) {
    const engine::Vec2 origin = render->convertToWorldSpace(engine::Vec2{0, 0});
    const engine::Size size = render->sprite()->contentSize();
    // With origin x 100, width 200 and scale 0.5 the picture spans 50 to 150, and x = 150 becomes
    // (150 - 100 + 50) / 0.5 = 200, its right edge.
    return {(point.x - origin.x + size.width * scale / 2) / scale,
            (point.y - origin.y + size.height * scale / 2) / scale};
}
