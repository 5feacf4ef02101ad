// Sprite: a node that shows a rectangle of a texture (a whole image, a sprite-sheet frame, or the
// pixels of a render texture).
//
// Its content size is the frame's untrimmed size; the anchor is the centre. The colour multiplies
// the texels, the opacity multiplies alpha (and the colours too when the texture's colours are
// premultiplied). The blend function follows the texture's alpha form until one is set explicitly.
// A sprite whose image cannot be loaded is empty: size zero, draws nothing.
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // The file goes through the texture cache; the rectangle defaults to the whole image.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated);
    bool init(SpriteFrame* frame);

    // Shows the whole new texture (or the whole image of the file).
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* texture() const { return texture_.get(); }

    // A rectangle of the current texture in texture pixels (origin top-left); the content size
    // becomes its size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    BlendFunc blendFunc() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Sprite() = default;

private:
    void applyFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;  // of the trimmed rectangle's centre from the content's centre
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
    bool blendSet_ = false;
};

}  // namespace engine
