// Scale9Sprite: a nine-slice sprite. Resizing it stretches the centre and the edges of its image
// while the corners keep their size, so a panel's rounded frame stays crisp at any size.
//
// The source is a rectangle of a texture (the whole image of a file by default), in texels with
// its origin at the top-left (image rows, y down), or a sprite-sheet frame: a rotated frame is
// sliced as the upright picture, a trimmed one as its trimmed rectangle. The cap insets are the centre slice:
// a rectangle in the same units, relative to the source rectangle's top-left corner, clamped into it. The
// caps are what lies around it: left = x, top = y, right = source width - x - width, and so on. Rect() (all
// zero) means no caps: the whole image is the centre and stretches like a plain sprite.
//
// The content size starts as the source size. Corners keep their size in points; when the content
// is narrower (or lower) than the two caps together, both caps shrink in proportion and the centre
// column (or row) disappears. Drawn as up to nine quads with the node's displayed colour and
// opacity and the texture's default blend function. Colour and opacity cascade to children by
// default, so text on a panel fades with it.
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // The whole image of the file (through the texture cache). A file that cannot be loaded gives
    // an empty sprite that draws nothing (the loader has logged why), never nullptr.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    // `rect` in texels of the texture; a null texture gives an empty sprite.
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& rect,
                                           const Rect& capInsets = Rect());
    // A frame of the sprite-frame cache; a missing name gives an empty sprite (the cache logs it).
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    using Node::init;
    // A rotated rectangle is stored turned 90° clockwise, as sprite-sheet frames are.
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& capInsets() const { return capInsets_; }
    Texture2D* texture() const { return texture_.get(); }
    const Rect& sourceRect() const { return rect_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Scale9Sprite() = default;

protected:
    ~Scale9Sprite() override = default;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Rect capInsets_;
    BlendFunc blend_;
};

}  // namespace engine
