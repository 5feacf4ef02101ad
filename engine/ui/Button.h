// Button: a touch-enabled widget with a normal, a pressed and a disabled picture and an optional
// title text centred on it.
//
// The look follows the widget's state: not bright shows the disabled picture (or, without one, the
// normal picture dimmed); highlighted (pressed with the finger inside) shows the pressed picture
// (or the normal one) enlarged by the pressed zoom about the button's centre; otherwise the normal
// picture. The zoom is applied to the pictures only, never to the widget's scale, so code that
// animates the button's scale is not disturbed. The size follows the normal picture while the
// size follows the content. The title is dimmed with the button.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class Label;

class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that state without a picture of its own.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureSource source = TextureSource::File);
    bool init() override;

    void loadNormalTexture(const std::string& image, TextureSource source = TextureSource::File);
    void loadPressedTexture(const std::string& image, TextureSource source = TextureSource::File);
    void loadDisabledTexture(const std::string& image, TextureSource source = TextureSource::File);
    const std::string& normalImageName() const { return normal_.name(); }
    const std::string& pressedImageName() const { return pressed_.name(); }
    const std::string& disabledImageName() const { return disabled_.name(); }
    // Shared by the three pictures.
    void setCapInsets(const Rect& capInsets);

    // Extra scale of the pictures while pressed: 0.1 draws them 10 % larger. 0 by default.
    void setPressedZoom(float zoom) { pressedZoom_ = zoom; }
    float pressedZoom() const { return pressedZoom_; }

    // The title label is made on first use.
    void setTitleText(const std::string& text);
    std::string titleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float fontSize);
    void setTitleColor(Color3B color);
    // nullptr until a title property is set.
    Label* titleLabel() const { return title_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Button();

protected:
    ~Button() override;
    void fitToContent() override;

private:
    Label& title();

    WidgetImage normal_;
    WidgetImage pressed_;
    WidgetImage disabled_;
    float pressedZoom_ = 0.0f;
    RefPtr<Label> title_;
};

}  // namespace engine
