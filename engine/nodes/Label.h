// Label: a line or block of text in a system font.
//
// The font is a family name found through fontconfig, or a font file (see FontLookup.h; an empty
// name is the default sans family). Sizes are in points, one point per design pixel. Without
// dimensions the content size is the text's: the widest line by the number of lines times the
// font's line height. A dimension of 0 leaves that direction to the text: a box width makes long
// lines wrap at spaces and lines align within it; a box height fixes the height, with the lines
// aligned vertically inside (text beyond the box is cut off). The anchor is the centre.
//
// The text is rasterised once per change of text, font, size, dimensions or alignment, into a white
// premultiplied texture drawn as one quad; the text colour and the node's displayed colour and opacity
// tint it at draw time, so fades and colour changes never draw glyphs again. Without any usable font
// the label logs and stays empty (its content size is then that of its dimensions).
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FontLayout.h"
#include "engine/render/Texture2D.h"

namespace engine {

class FontFace;

class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions = {}, TextHAlign horizontal = TextHAlign::Left,
                                       TextVAlign vertical = TextVAlign::Top);
    using Node::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextHAlign horizontal, TextVAlign vertical);

    // UTF-8; ill-formed bytes show as U+FFFD.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& systemFontName() const { return fontName_; }
    void setSystemFontSize(float fontSize);
    float systemFontSize() const { return fontSize_; }
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlign alignment);
    TextHAlign horizontalAlignment() const { return horizontal_; }
    void setVerticalAlignment(TextVAlign alignment);
    TextVAlign verticalAlignment() const { return vertical_; }

    // Multiplies the node's displayed colour and opacity. White by default.
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B textColor() const { return textColor_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    int lineCount() const { return layout_.lineCount; }
    // The rendered text, made now if a change is pending; nullptr when there is nothing to draw.
    Texture2D* texture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Label() = default;

protected:
    ~Label() override = default;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0.0f;
    Size dimensions_;
    TextHAlign horizontal_ = TextHAlign::Left;
    TextVAlign vertical_ = TextVAlign::Top;
    Color4B textColor_;
    BlendFunc blend_ = BlendFunc::premultiplied();

    FontFace* face_ = nullptr;
    TextLayout layout_;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = false;
};

}  // namespace engine
