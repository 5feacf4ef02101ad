// WidgetImage: a picture that a widget shows (an image view's image, a button state, a panel's
// background), taken from an image file or a sprite frame and drawn stretched over an area of the
// widget, as nine slices when cap insets are set.
//
// The picture is drawn by a sprite (or nine-slice sprite) that belongs to the widget but is not
// one of its children, so layouts keep exactly the children their file lists.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

class Renderer;
class Scale9Sprite;
class Sprite;

enum class TextureSource { File, Frame };

class WidgetImage {
public:
    WidgetImage();
    ~WidgetImage();
    WidgetImage(const WidgetImage&) = delete;
    WidgetImage& operator=(const WidgetImage&) = delete;

    // Replaces the picture. A file goes through the texture cache, a frame through the sprite-frame
    // cache; one that cannot be found leaves the picture empty (that cache has logged why), and an
    // empty name clears it.
    void load(const std::string& name, TextureSource source);
    bool empty() const { return !frame_; }
    // The name last asked for, even when it could not be found.
    const std::string& name() const { return name_; }
    SpriteFrame* frame() const { return frame_.get(); }
    // The picture's own (untrimmed) size; zero when empty.
    Size size() const;

    // Texels of the picture, origin top-left; all zero means no nine-slicing. Frames stored rotated
    // in their sheet are never sliced, only stretched.
    void setCapInsets(const Rect& capInsets);
    const Rect& capInsets() const { return capInsets_; }

    // Draws the picture over the rectangle (0, 0) … `area` of the space `nodeToWorld` maps.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Size area, Color3B color,
              std::uint8_t opacity);

private:
    void rebuild();

    std::string name_;
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    RefPtr<Sprite> sprite_;
    RefPtr<Scale9Sprite> slices_;
};

}  // namespace engine
