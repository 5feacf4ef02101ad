// Text: a widget that shows a system-font label.
//
// While its size follows its content (the default) the content size is the text's own; otherwise
// the content rectangle is the text area: long lines wrap inside its width and the lines are
// aligned in it horizontally and vertically. The text colour multiplies the widget's displayed
// colour and opacity; a text that is not bright is dimmed.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/FontLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

class Text : public Widget {
public:
    static Text* create(const std::string& text = "", const std::string& fontName = "",
                        float fontSize = kDefaultFontSize);
    using Widget::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setText(const std::string& text);
    const std::string& text() const;
    // A family or a font file (see FontLookup.h); empty is the default family.
    void setFontName(const std::string& fontName);
    const std::string& fontName() const;
    void setFontSize(float fontSize);
    float fontSize() const;
    void setTextColor(Color3B color);
    Color3B textColor() const;
    void setHorizontalAlignment(TextHAlign alignment);
    TextHAlign horizontalAlignment() const;
    void setVerticalAlignment(TextVAlign alignment);
    TextVAlign verticalAlignment() const;
    Label* label() const { return label_.get(); }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Text();

protected:
    ~Text() override;
    void fitToContent() override;

private:
    // Keeps the content size on the text's after a change, while the size follows the content.
    void refit();

    RefPtr<Label> label_;
};

}  // namespace engine
