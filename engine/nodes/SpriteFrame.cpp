// SpriteFrame: a texture region with its packing information.
#include "engine/nodes/SpriteFrame.h"

#include "engine/base/Assert.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // An untrimmed, upright frame: with no offset and the rectangle's size as original size, the
    // picture fills the content box of a sprite that shows it.
    return create(texture, rect, false, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    // A Sprite may be empty but a frame may not, so callers check that the texture loaded before
    // creating one, as the sheet loader does.
    QZ_ASSERT(texture != nullptr, "a sprite frame needs a texture");
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace engine
