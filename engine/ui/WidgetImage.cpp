// WidgetImage: resolving the picture and drawing it stretched or nine-sliced.
#include "engine/ui/WidgetImage.h"

#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Resolves a name to a sprite frame and keeps at most one drawing node for it, plain or
// nine-slice. Loading a picture and changing the insets both lead to rebuild, which makes that
// node anew; draw then fits it to the area, tints it and visits it.
WidgetImage::WidgetImage() = default;
WidgetImage::~WidgetImage() = default;

void WidgetImage::load(const std::string& name, TextureSource source) {
    name_ = name;
    // Dropped before the lookup, so a name that is not found leaves no trace of the previous
    // picture.
    frame_.reset();
    if (!name.empty()) {
        if (source == TextureSource::Frame) {
            frame_ = SpriteFrameCache::instance().getSpriteFrameByName(name);
        } else if (Texture2D* texture = TextureCache::instance().addImage(name)) {
            // A whole file is wrapped as a frame covering its full texture, so the code below
            // handles both sources alike.
            frame_ = SpriteFrame::create(texture, Rect(Vec2{}, texture->contentSize()));
        }
    }
    rebuild();
}

Size WidgetImage::size() const { return frame_ ? frame_->originalSize() : Size(); }

void WidgetImage::setCapInsets(const Rect& capInsets) {
    // The insets outlive a picture change, since load rebuilds with the stored ones.
    if (capInsets == capInsets_) return;
    capInsets_ = capInsets;
    rebuild();
}

void WidgetImage::rebuild() {
    sprite_.reset();
    slices_.reset();
    if (!frame_) return;
    const bool sliced = !(capInsets_ == Rect());
    if (sliced && !frame_->isRotated()) {
        slices_ = Scale9Sprite::createWithTexture(frame_->texture(), frame_->rect(), capInsets_);
        slices_->setAnchorPoint({0.0f, 0.0f});
    } else {
        sprite_ = Sprite::createWithSpriteFrame(frame_.get());
        sprite_->setAnchorPoint({0.0f, 0.0f});
    }
}

void WidgetImage::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Size area, Color3B color,
                       std::uint8_t opacity) {
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    Node* node = nullptr;
    if (slices_) {
        slices_->setContentSize(area);
        node = slices_.get();
    } else if (sprite_) {
        const Size own = size();
        // Guards the divisions below. A 200 x 50 picture over a 100 x 100 area gets scales of 0.5
        // and 2.
        if (own.width <= 0.0f || own.height <= 0.0f) return;
        sprite_->setScale(area.width / own.width, area.height / own.height);
        node = sprite_.get();
    } else {
        return;
    }
    node->setColor(color);
    node->setOpacity(opacity);
    node->visit(renderer, nodeToWorld);
}

}  // namespace engine
