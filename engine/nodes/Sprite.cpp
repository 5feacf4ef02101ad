// Sprite: texture rectangles, frames, flipping and the quad it draws.
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// A null texture gives an empty rectangle, so a failed load runs through the same creation path
// and ends as a sprite of size zero.
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2{}, texture->contentSize()) : Rect();
}

}  // namespace

// ============================================================================================
// Creation
// ============================================================================================

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::instance().addImage(filename);
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::instance().addImage(filename);
    return createWithTexture(texture, texture ? rect : Rect());
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

// The file, whole-texture and rectangle variants of creation end here. The frame variants take the
// other init, because a frame also carries an offset and an untrimmed size.
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createAutoreleased<Sprite>(frame); }

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

bool Sprite::init() { return init(nullptr, Rect(), false); }

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Without a texture the caller's rectangle is dropped too, so the content size is zero
    // whatever was asked for. A plain rectangle counts as untrimmed: no offset, and the content
    // size is the rectangle's own.
    applyFrame(texture, texture ? rect : Rect(), rotated, Vec2{}, texture ? rect.size : Size());
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    // A missing frame still initialises the sprite, as an empty one. The check has to come first
    // because setSpriteFrame() returns early on null.
    if (!frame) return init();
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSpriteFrame(frame);
    return true;
}

// ============================================================================================
// Texture and frame
// ============================================================================================

void Sprite::applyFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    // Both init() overloads with arguments and the texture and frame setters come through here, so
    // these values change together and no offset or rotation is left over from the previous
    // picture. Flipping and the blend settings are not touched and carry over to the new picture.
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    setContentSize(originalSize);
}

void Sprite::setTexture(Texture2D* texture) {
    // Null is accepted here and empties the sprite, which is also what a failed load in the
    // filename overload leads to.
    applyFrame(texture, wholeTexture(texture), false, Vec2{}, wholeTexture(texture).size);
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::instance().addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    // The texture stays and the trim offset is cleared, so the new rectangle fills the content box
    // exactly, even if a trimmed frame was shown before.
    applyFrame(texture_.get(), rect, rotated, Vec2{}, rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture, unlike setTexture(), so an unknown frame name leaves the
    // sprite as it was.
    if (!frame) return;
    applyFrame(frame->texture(), frame->rect(), frame->isRotated(), frame->offset(), frame->originalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

BlendFunc Sprite::blendFunc() const {
    // Until setBlendFunc() is called the answer is read from the current texture on each call, so
    // swapping textures can change it. An explicit choice outlives later texture changes.
    if (blendSet_ || !texture_) return blend_;
    return texture_->defaultBlendFunc();
}

// ============================================================================================
// Drawing
// ============================================================================================

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Size content = contentSize();
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());

    // The trimmed rectangle inside the content box; flipping mirrors its offset too.
    const float x0 = (content.width - rect_.size.width) * 0.5f + (flippedX_ ? -offset_.x : offset_.x);
    // With a content height of 100, a rectangle height of 60 and an offset of 5, the quad runs
    // from 25 to 85. Flipped, it runs from 15 to 75, the mirror image within the same box.
    const float y0 = (content.height - rect_.size.height) * 0.5f + (flippedY_ ? -offset_.y : offset_.y);
    const float x1 = x0 + rect_.size.width;
    const float y1 = y0 + rect_.size.height;

    // Texture coordinates of the corners, v = 0 at the texture's top. A rotated frame is stored
    // turned 90° clockwise: the picture's left edge runs along the stored region's top.
    const float storedWidth = rotated_ ? rect_.size.height : rect_.size.width;
    // The rectangle has the upright size, so width and height trade places for a rotated frame:
    // one of 40 x 20 at (100, 50) covers texels 100 to 120 across and 50 to 90 down.
    const float storedHeight = rotated_ ? rect_.size.width : rect_.size.height;
    const float left = rect_.origin.x / tw, right = (rect_.origin.x + storedWidth) / tw;
    const float top = rect_.origin.y / th, bottom = (rect_.origin.y + storedHeight) / th;
    Vec2 bl{left, bottom}, br{right, bottom}, tr{right, top}, tl{left, top};
    // Turning the picture clockwise moves each corner one step round: its bottom-left is found at
    // the stored top-left, its top-left at the stored top-right, and so on.
    if (rotated_) bl = {left, top}, br = {left, bottom}, tr = {right, bottom}, tl = {right, top};
    // The names now refer to corners of the upright picture, so the swaps must follow the rotation
    // step. Done earlier, a horizontal flip would mirror a rotated frame along the wrong axis.
    if (flippedX_) std::swap(bl, br), std::swap(tl, tr);
    if (flippedY_) std::swap(bl, tl), std::swap(br, tr);

    // The corners run bottom-left, bottom-right, top-right, top-left, the same order
    // TransitionFade uses for its quad.
    const DrawVertex corners[4] = {{nodeToWorld.apply(Vec2{x0, y0}), bl},
                                   {nodeToWorld.apply(Vec2{x1, y0}), br},
                                   {nodeToWorld.apply(Vec2{x1, y1}), tr},
                                   {nodeToWorld.apply(Vec2{x0, y1}), tl}};
    const Color3B tint = displayedColor();
    const std::uint8_t opacity = displayedOpacity();
    Color4B color{tint, opacity};
    // Premultiplied texels already contain their alpha, so the tint must be scaled by the opacity
    // as well: a tint of 200 at opacity 128 becomes about 100. Otherwise a fading sprite would
    // keep adding its colours at full strength.
    if (texture_->hasPremultipliedAlpha()) {
        color = {mulDiv255(tint.r, opacity), mulDiv255(tint.g, opacity), mulDiv255(tint.b, opacity), opacity};
    }
    renderer.drawQuad(texture_.get(), corners, color, blendFunc());
}

}  // namespace engine
