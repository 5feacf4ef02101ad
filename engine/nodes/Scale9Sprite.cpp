// Scale9Sprite: slice geometry and the nine quads.
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// One axis of the slicing: where the three slices start in the source and in the content.
struct Axis {
    float source[4];  // texel offsets from the source rectangle's start
    float target[4];  // point offsets from the content's start
};

// `capStart`/`centre` along an axis of `sourceLength` texels, stretched to `targetLength` points.
Axis sliceAxis(float sourceLength, float capStart, float centre, float targetLength) {
    const float first = capStart, last = sourceLength - capStart - centre;
    float scaledFirst = first, scaledLast = last;
    const float caps = first + last;
    if (caps > targetLength && caps > 0.0f) {
        scaledFirst = first * targetLength / caps;
        scaledLast = targetLength - scaledFirst;
    }
    return {{0.0f, first, first + centre, sourceLength},
            {0.0f, scaledFirst, targetLength - scaledLast, targetLength}};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    const Rect rect = texture ? Rect(Vec2{}, texture->contentSize()) : Rect();
    return createWithTexture(texture, rect, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    return createAutoreleased<Scale9Sprite>(texture, rect, false, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return createAutoreleased<Scale9Sprite>(nullptr, Rect(), false, capInsets);
    return createAutoreleased<Scale9Sprite>(frame->texture(), frame->rect(), frame->isRotated(), capInsets);
}

bool Scale9Sprite::init(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    texture_ = texture;
    rect_ = texture ? rect : Rect();
    rotated_ = texture && rotated;
    capInsets_ = capInsets;
    if (texture) blend_ = texture->defaultBlendFunc();
    setContentSize(rect_.size);
    return true;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    if (!texture_ || size.width <= 0.0f || size.height <= 0.0f) return;
    const float w = rect_.size.width, h = rect_.size.height;
    Rect centre = capInsets_;
    if (centre == Rect()) centre = Rect(0.0f, 0.0f, w, h);
    centre.origin.x = std::clamp(centre.origin.x, 0.0f, w);
    centre.origin.y = std::clamp(centre.origin.y, 0.0f, h);
    centre.size.width = std::clamp(centre.size.width, 0.0f, w - centre.origin.x);
    centre.size.height = std::clamp(centre.size.height, 0.0f, h - centre.origin.y);

    const Axis columns = sliceAxis(w, centre.origin.x, centre.size.width, size.width);
    // Rows counted from the bottom of the content, which is the last texel row of the source.
    const Axis rows = sliceAxis(h, h - centre.origin.y - centre.size.height, centre.size.height, size.height);

    const Color3B tint = displayedColor();
    const std::uint8_t alpha = displayedOpacity();
    const bool premultiplied = texture_->hasPremultipliedAlpha();
    const Color4B color =
        premultiplied ? Color4B{mulDiv255(tint.r, alpha), mulDiv255(tint.g, alpha), mulDiv255(tint.b, alpha), alpha}
                      : Color4B{tint, alpha};
    const float texW = static_cast<float>(texture_->width()), texH = static_cast<float>(texture_->height());
    // (px, py): texels of the upright picture from its top-left. A rotated frame's picture runs
    // down the stored region with its top along the region's right edge.
    auto texCoord = [&](float px, float py) {
        if (rotated_) return Vec2{(rect_.origin.x + h - py) / texW, (rect_.origin.y + px) / texH};
        return Vec2{(rect_.origin.x + px) / texW, (rect_.origin.y + py) / texH};
    };

    for (int row = 0; row < 3; ++row) {
        const float y0 = rows.target[row], y1 = rows.target[row + 1];
        if (y1 <= y0) continue;
        const float py0 = h - rows.source[row], py1 = h - rows.source[row + 1];
        for (int column = 0; column < 3; ++column) {
            const float x0 = columns.target[column], x1 = columns.target[column + 1];
            if (x1 <= x0) continue;
            const float px0 = columns.source[column], px1 = columns.source[column + 1];
            const DrawVertex corners[4] = {
                {nodeToWorld.apply(Vec2{x0, y0}), texCoord(px0, py0)},
                {nodeToWorld.apply(Vec2{x1, y0}), texCoord(px1, py0)},
                {nodeToWorld.apply(Vec2{x1, y1}), texCoord(px1, py1)},
                {nodeToWorld.apply(Vec2{x0, y1}), texCoord(px0, py1)},
            };
            renderer.drawQuad(texture_.get(), corners, color, blend_);
        }
    }
}

}  // namespace engine
