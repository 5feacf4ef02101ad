// LayerColor: one solid quad over the content rectangle.
#include "engine/nodes/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the content rectangle as one untextured quad, taking colour and alpha from the node state
// that init fills in.
LayerColor* LayerColor::create(Color4B color) {
    return createAutoreleased<LayerColor>(color, Director::instance().visibleSize());
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createAutoreleased<LayerColor>(color, Size{width, height});
}

bool LayerColor::init(Color4B color, Size size) {
    if (!Node::init()) return false;
    // The colour is split because Node keeps RGB and opacity apart; draw joins them again after
    // cascading.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(size);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    // An empty or negative size emits no quad.
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    // Texture coordinates stay at their defaults, since the quad is drawn with a null texture.
    const DrawVertex corners[4] = {
        {nodeToWorld.apply(Vec2{0.0f, 0.0f}), {}},
        {nodeToWorld.apply(Vec2{size.width, 0.0f}), {}},
        {nodeToWorld.apply(Vec2{size.width, size.height}), {}},
        {nodeToWorld.apply(Vec2{0.0f, size.height}), {}},
    };
    renderer.drawQuad(nullptr, corners, Color4B{displayedColor(), displayedOpacity()}, blend_);
}

}  // namespace engine
