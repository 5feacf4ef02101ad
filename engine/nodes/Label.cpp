// Label: font lookup, layout on change, lazy rasterising and the tinted quad.
#include "engine/nodes/Label.h"

#include "engine/render/FontFace.h"
#include "engine/render/FontLookup.h"
#include "engine/render/FontRaster.h"
#include "engine/render/FontUtf8.h"
#include "engine/render/Renderer.h"

namespace engine {
// Lays out text when an input changes and turns it into a texture only when that texture is next
// asked for. The setters skip unchanged values and otherwise store the new one and call relayout,
// which sets the content size at once and marks the texture stale. Several changes between two
// frames therefore cost several layouts but one rasterising, done when draw calls texture. Colour
// and opacity are read at draw time and touch neither step.
Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlign horizontal, TextVAlign vertical) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, horizontal, vertical);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                 TextHAlign horizontal, TextVAlign vertical) {
    // Fields are written directly rather than through the setters, so the whole set-up needs one
    // layout, at the end.
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    horizontal_ = horizontal;
    vertical_ = vertical;
    face_ = findFont(fontName_);
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    // The face must be replaced before relayout, which measures the text with it.
    face_ = findFont(fontName_);
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign alignment) {
    if (alignment == horizontal_) return;
    horizontal_ = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlign alignment) {
    if (alignment == vertical_) return;
    vertical_ = alignment;
    relayout();
}

void Label::relayout() {
    if (face_) {
        layout_ = layoutText(*face_, decodeUtf8(text_), {fontSize_, dimensions_, horizontal_, vertical_},
                             textLanguage());
    } else {
        layout_ = TextLayout{};
        layout_.size = dimensions_;
    }
    setContentSize(layout_.size);
    // The old texture belongs to the old layout, so it is dropped here instead of lingering until
    // the next draw.
    texture_.reset();
    textureDirty_ = true;
}

Texture2D* Label::texture() {
    if (textureDirty_) {
        // Cleared before the attempt, so a missing face or a null result is not tried again each
        // frame, only after the next relayout.
        textureDirty_ = false;
        if (face_) texture_ = renderTextTexture(*face_, layout_);
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* text = texture();
    if (!text) return;
    // The texture hangs from the top of the content area: its rows run down from the top-left corner.
    const float top = contentSize().height;
    const float width = static_cast<float>(text->width());
    // With a content height of 100 and a texture 40 high, the quad spans y 60 to 100.
    const float bottom = top - static_cast<float>(text->height());
    const DrawVertex corners[4] = {
        {nodeToWorld.apply(Vec2{0.0f, bottom}), {0.0f, 1.0f}},
        {nodeToWorld.apply(Vec2{width, bottom}), {1.0f, 1.0f}},
        {nodeToWorld.apply(Vec2{width, top}), {1.0f, 0.0f}},
        {nodeToWorld.apply(Vec2{0.0f, top}), {0.0f, 0.0f}},
    };
    const Color3B tint = displayedColor();
    // White text at displayed opacity 128 gives alpha 128 and colour channels of about 128 as
    // well.
    const std::uint8_t alpha = mulDiv255(textColor_.a, displayedOpacity());
    // The texture is premultiplied, so the tint carries the alpha in its colour too.
    const Color4B color{mulDiv255(mulDiv255(textColor_.r, tint.r), alpha),
                        mulDiv255(mulDiv255(textColor_.g, tint.g), alpha),
                        mulDiv255(mulDiv255(textColor_.b, tint.b), alpha), alpha};
    renderer.drawQuad(text, corners, color, blend_);
}

}  // namespace engine
