// ImageView: a widget that shows one picture (a file or a sprite frame) over its content
// rectangle, stretched, or nine-sliced when cap insets are set.
//
// While its size follows its content (the default) the content size is the picture's size, also
// after loadTexture; otherwise it keeps its size and the new picture is stretched over it. A
// picture that cannot be found draws nothing; the widget keeps its name, size and touches.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureSource source = TextureSource::File);

    void loadTexture(const std::string& image, TextureSource source = TextureSource::File);
    const std::string& imageName() const { return image_.name(); }
    // The picture, or nullptr when there is none.
    SpriteFrame* imageFrame() const { return image_.frame(); }

    void setCapInsets(const Rect& capInsets) { image_.setCapInsets(capInsets); }
    const Rect& capInsets() const { return image_.capInsets(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ImageView() = default;

protected:
    ~ImageView() override = default;
    void fitToContent() override;

private:
    WidgetImage image_;
};

}  // namespace engine
