// Text: the label's properties, the text area and drawing.
#include "engine/ui/Text.h"

#include "engine/nodes/Label.h"

namespace engine {

// Shows one label that the widget holds outside its child list, so draw has to tint and visit it
// by hand. Changes to the string, font name or font size end in refit, which measures again while
// the size follows the content; colour and alignment go straight to the label. The label exists
// only after init, and the accessors use it unchecked.
Text::Text() = default;
Text::~Text() = default;

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>(text, fontName, fontSize);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont(text, fontName, fontSize);
    // Draw visits the label with the widget's own transform, so a bottom-left anchor puts the
    // text's corner on the widget's origin.
    label_->setAnchorPoint({0.0f, 0.0f});
    fitToContent();
    return true;
}

void Text::setText(const std::string& text) {
    label_->setString(text);
    refit();
}

const std::string& Text::text() const { return label_->string(); }

void Text::setFontName(const std::string& fontName) {
    label_->setSystemFontName(fontName);
    refit();
}

const std::string& Text::fontName() const { return label_->systemFontName(); }

void Text::setFontSize(float fontSize) {
    label_->setSystemFontSize(fontSize);
    refit();
}

float Text::fontSize() const { return label_->systemFontSize(); }

// Alpha stays at 255 because fading comes from the widget's displayed opacity, which draw hands
// over.
void Text::setTextColor(Color3B color) { label_->setTextColor(Color4B{color, 255}); }

Color3B Text::textColor() const {
    const Color4B color = label_->textColor();
    return {color.r, color.g, color.b};
}

void Text::setHorizontalAlignment(TextHAlign alignment) { label_->setHorizontalAlignment(alignment); }

TextHAlign Text::horizontalAlignment() const { return label_->horizontalAlignment(); }

void Text::setVerticalAlignment(TextVAlign alignment) { label_->setVerticalAlignment(alignment); }

TextVAlign Text::verticalAlignment() const { return label_->verticalAlignment(); }

// ============================================================================================
// Size
// ============================================================================================

void Text::setContentSize(Size size) {
    Widget::setContentSize(size);
    // The label is made in init, after the node's own set-up may already have sized it.
    if (label_ && !isSizeFromContent()) label_->setDimensions(size);
}

void Text::fitToContent() {
    // The fixed area goes first, so that the size read next is the text's own and not the old
    // area. The base setter is then called directly, which keeps the measured size from becoming a
    // text area.
    label_->setDimensions(Size());
    Widget::setContentSize(label_->contentSize());
}

void Text::refit() {
    if (isSizeFromContent()) fitToContent();
}

void Text::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    label_->setColor(lookColor());
    label_->setOpacity(displayedOpacity());
    label_->visit(renderer, nodeToWorld);
}

}  // namespace engine
