// Button: the three pictures, the pressed zoom and the title.
#include "engine/ui/Button.h"

#include "engine/nodes/Label.h"

namespace engine {

// Draws one of three pictures and a title according to the widget's state. Loading replaces a
// picture and, for the normal one, refits the size if it follows the content; draw() reads state
// and size afresh each time, so a change of state needs no picture update. The title label is
// created on first use, is not added as a child here, and is placed, coloured and visited by
// draw().
Button::Button() = default;
Button::~Button() = default;

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureSource source) {
    Button* button = create();
    button->loadNormalTexture(normal, source);
    button->loadPressedTexture(pressed, source);
    button->loadDisabledTexture(disabled, source);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadNormalTexture(const std::string& image, TextureSource source) {
    normal_.load(image, source);
    if (isSizeFromContent()) fitToContent();
}

void Button::loadPressedTexture(const std::string& image, TextureSource source) {
    pressed_.load(image, source);
}

void Button::loadDisabledTexture(const std::string& image, TextureSource source) {
    disabled_.load(image, source);
}

void Button::setCapInsets(const Rect& capInsets) {
    normal_.setCapInsets(capInsets);
    pressed_.setCapInsets(capInsets);
    disabled_.setCapInsets(capInsets);
}

void Button::fitToContent() {
    // An empty normal picture leaves the size as it was rather than collapsing it to nothing.
    if (!normal_.empty()) setContentSize(normal_.size());
}

// ============================================================================================
// Title
// ============================================================================================

Label& Button::title() {
    if (!title_) {
        title_ = Label::createWithSystemFont("", "", kDefaultFontSize);
        title_->setAnchorPoint({0.5f, 0.5f});
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }

// Reads title_ directly, so asking for the text does not create a label.
std::string Button::titleText() const { return title_ ? title_->string() : std::string(); }

void Button::setTitleFontName(const std::string& fontName) { title().setSystemFontName(fontName); }

void Button::setTitleFontSize(float fontSize) { title().setSystemFontSize(fontSize); }

// Alpha is full because draw() sets the label's opacity separately.
void Button::setTitleColor(Color3B color) { title().setTextColor(Color4B{color, 255}); }

// ============================================================================================
// Drawing
// ============================================================================================

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    const Color3B color = lookColor();
    const std::uint8_t opacity = displayedOpacity();
    // The disabled picture gets displayedColor(), not lookColor(), as it already shows the state
    // and needs no dimming.
    if (!isBright() && !disabled_.empty()) {
        disabled_.draw(renderer, nodeToWorld, size, displayedColor(), opacity);
    } else if (isHighlighted() && isBright()) {
        // Enlarged about the centre, as if the button came towards the finger.
        const float zoom = 1.0f + pressedZoom_;
        // The rightmost factor acts first: centre to the origin, enlarge, move back. For a width
        // of 100 and a pressed zoom of 0.1, x = 0 goes to -50, -55, then -5, and x = 100 ends at
        // 105.
        const AffineTransform aboutCentre =
            nodeToWorld * AffineTransform::translation(size.width * 0.5f, size.height * 0.5f) *
            AffineTransform::scaling(zoom, zoom) *
            AffineTransform::translation(-size.width * 0.5f, -size.height * 0.5f);
        (pressed_.empty() ? normal_ : pressed_).draw(renderer, aboutCentre, size, color, opacity);
    } else {
        normal_.draw(renderer, nodeToWorld, size, color, opacity);
    }
    if (title_ && !title_->string().empty()) {
        title_->setPosition(size.width * 0.5f, size.height * 0.5f);
        title_->setColor(color);
        title_->setOpacity(opacity);
        // Uses nodeToWorld, not aboutCentre: the title keeps its size while the picture is
        // enlarged.
        title_->visit(renderer, nodeToWorld);
    }
}

}  // namespace engine
