// SpriteFrame: one picture inside a texture (typically a sprite sheet page).
//
// The rectangle is in texture pixels, origin at the texture's top-left (its memory row 0) and with
// the picture's own, upright size. A rotated frame is stored turned 90° clockwise, so it occupies
// rect.height × rect.width texels from the rectangle's origin. A trimmed frame gives the size of the
// untrimmed picture and the offset of the trimmed rectangle's centre from the untrimmed centre
// (points, y up).
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    SpriteFrame() = default;

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
