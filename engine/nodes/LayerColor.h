// LayerColor: a rectangle of solid colour filling its content size, e.g. a scene's white backdrop.
//
// The colour and its alpha are the node's colour and opacity, so fades and tints act on it like on
// any node (and cascade from its ancestors as usual). The content size defaults to the visible size
// and the anchor is the bottom-left corner. The colour is drawn as it is (not premultiplied) with the
// straight-alpha blend function by default.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class LayerColor : public Node {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    using Node::init;
    bool init(Color4B color, Size size);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    LayerColor() = default;

protected:
    ~LayerColor() override = default;

private:
    BlendFunc blend_ = BlendFunc::straight();
};

}  // namespace engine
