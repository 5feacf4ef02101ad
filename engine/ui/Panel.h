// Panel: a rectangular container widget with an optional background (a solid colour with its own
// opacity, or a picture stretched or nine-sliced over the rectangle) that can clip its children
// to its rectangle.
//
// The anchor is the bottom-left corner. A clipping panel draws its children only inside its
// rectangle (through the target's stencil plane) and its widgets take touches only there. Clipping
// panels nest up to the renderer's clip depth; deeper ones draw their children unclipped.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    // A colour background is drawn under a picture background when both are set.
    void setBackgroundColor(Color3B color, std::uint8_t opacity = 255);
    bool hasBackgroundColor() const { return hasBackgroundColor_; }
    Color3B backgroundColor() const { return backgroundColor_; }
    std::uint8_t backgroundOpacity() const { return backgroundOpacity_; }

    // An empty name removes the picture.
    void setBackgroundImage(const std::string& image, TextureSource source = TextureSource::File);
    void setBackgroundCapInsets(const Rect& capInsets) { background_.setCapInsets(capInsets); }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Panel() = default;

protected:
    ~Panel() override = default;

private:
    WidgetImage background_;
    bool hasBackgroundColor_ = false;
    Color3B backgroundColor_;
    std::uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace engine
