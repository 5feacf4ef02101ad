// The node types of the layout format and the keys particular to each (see docs/layout-format.md).
#include "engine/ui/LayoutEntryTypes.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutFields.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The picture an entry names: a file under `fileKey` (which wins when both are given) or a sprite
// frame under `frameKey`, whose sheet "plist" is loaded first unless the frame is cached already.
bool readPicture(const LayoutFields& fields, const char* fileKey, const char* frameKey, std::string& name,
                 TextureSource& source) {
    // A file key of the wrong type is logged by string() and returns false, so the frame key still
    // gets its chance. When the file key is good, neither the frame key nor "plist" is looked at.
    if (fields.string(fileKey, name)) {
        source = TextureSource::File;
        return true;
    }
    // With neither key given, `name` and `source` stay as the caller had them. True from this
    // function means that a picture was named, not that it exists.
    if (!fields.string(frameKey, name)) return false;
    source = TextureSource::Frame;
    std::string sheet;
    // The sheet key is read first, so a "plist" of the wrong type is logged even when the frame is
    // cached.
    if (fields.string("plist", sheet) && !SpriteFrameCache::instance().hasSpriteFrame(name)) {
        SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    return true;
}

// Changes only the axis whose key is present and valid, and returns true when at least one was.
// The caller therefore presets both values with what should stay.
bool readAlignment(const LayoutFields& fields, TextHAlign& horizontal, TextVAlign& vertical) {
    int index = 0;
    bool any = false;
    // choice() gives the position in the list, which is cast straight to the enum: "right" gives
    // 2. The names must stay in the order of the enumerators, here and for "valign".
    if (fields.choice("align", {"left", "center", "right"}, index)) {
        horizontal = static_cast<TextHAlign>(index);
        any = true;
    }
    if (fields.choice("valign", {"top", "center", "bottom"}, index)) {
        vertical = static_cast<TextVAlign>(index);
        any = true;
    }
    return any;
}

Node* makeImageView(const LayoutFields& fields) {
    ImageView* view = ImageView::create();
    Rect insets;
    if (fields.rect("capInsets", insets)) view->setCapInsets(insets);
    std::string name;
    TextureSource source = TextureSource::File;
    if (readPicture(fields, "texture", "frame", name, source)) view->loadTexture(name, source);
    return view;
}

// The normal, pressed and disabled pictures each have their own pair of keys but share the one
// "plist" key, so frames loaded through it for a button come from a single sheet. Once the first
// picture has loaded the sheet, the others find their frames cached and skip it.
Node* makeButton(const LayoutFields& fields) {
    Button* button = Button::create();
    Rect insets;
    if (fields.rect("capInsets", insets)) button->setCapInsets(insets);
    std::string name;
    TextureSource source = TextureSource::File;
    if (readPicture(fields, "texture", "frame", name, source)) button->loadNormalTexture(name, source);
    // `name` and `source` are reused from the picture before. That works because they are used
    // only after readPicture returns true, and then both have been set anew.
    if (readPicture(fields, "pressedTexture", "pressedFrame", name, source))
        button->loadPressedTexture(name, source);
    if (readPicture(fields, "disabledTexture", "disabledFrame", name, source)) {
        button->loadDisabledTexture(name, source);
    }
    float zoom = 0.0f;
    if (fields.number("pressedZoom", zoom)) button->setPressedZoom(zoom);

    std::string text;
    if (fields.string("text", text)) button->setTitleText(text);
    // `text` now holds the font name; a missing "font" leaves the title in it, but the setter is
    // then not called.
    if (fields.string("font", text)) button->setTitleFontName(text);
    float fontSize = 0.0f;
    if (fields.positive("fontSize", fontSize)) button->setTitleFontSize(fontSize);
    Color3B color;
    if (fields.color("textColor", color)) button->setTitleColor(color);
    return button;
}

// The text, font and size go into create() together, so the results of these reads are ignored: a
// missing or bad key simply leaves the empty string or the default size set above it.
Node* makeText(const LayoutFields& fields) {
    std::string text, font;
    float fontSize = Widget::kDefaultFontSize;
    fields.string("text", text);
    fields.string("font", font);
    fields.positive("fontSize", fontSize);
    Text* widget = Text::create(text, font, fontSize);
    Color3B color;
    if (fields.color("textColor", color)) widget->setTextColor(color);
    // Starting from the widget's own alignment keeps the axis that the entry does not give. With
    // only "align" present, the vertical value is written back unchanged.
    TextHAlign horizontal = widget->horizontalAlignment();
    TextVAlign vertical = widget->verticalAlignment();
    if (readAlignment(fields, horizontal, vertical)) {
        widget->setHorizontalAlignment(horizontal);
        widget->setVerticalAlignment(vertical);
    }
    return widget;
}

Node* makeLoadingBar(const LayoutFields& fields) {
    LoadingBar* bar = LoadingBar::create();
    std::string name;
    TextureSource source = TextureSource::File;
    if (readPicture(fields, "texture", "frame", name, source)) bar->loadTexture(name, source);
    float percent = 0.0f;
    if (fields.number("percent", percent)) bar->setPercent(percent);
    int direction = 0;
    // The index is cast to Direction, so the names follow its enumerators: "leftToRight" is 0 and
    // "rightToLeft" is 1.
    if (fields.choice("direction", {"leftToRight", "rightToLeft"}, direction)) {
        bar->setDirection(static_cast<LoadingBar::Direction>(direction));
    }
    return bar;
}

Node* makePanel(const LayoutFields& fields) {
    Panel* panel = Panel::create();
    Color3B color;
    std::uint8_t opacity = 255;
    // The opacity is read first because it is handed over together with the color. Without
    // "bgColor" it has no effect, and without "bgOpacity" the color is opaque.
    fields.byte("bgOpacity", opacity);
    if (fields.color("bgColor", color)) panel->setBackgroundColor(color, opacity);
    Rect insets;
    if (fields.rect("capInsets", insets)) panel->setBackgroundCapInsets(insets);
    std::string name;
    TextureSource source = TextureSource::File;
    if (readPicture(fields, "texture", "frame", name, source)) panel->setBackgroundImage(name, source);
    bool clipping = false;
    if (fields.boolean("clipping", clipping)) panel->setClippingEnabled(clipping);
    return panel;
}

// A sprite takes its picture at creation, so the keys are read before the node is made, and
// `source` picks the matching create function. An entry that names no picture becomes an empty
// sprite.
Node* makeSprite(const LayoutFields& fields) {
    std::string name;
    TextureSource source = TextureSource::File;
    if (!readPicture(fields, "texture", "frame", name, source)) return Sprite::create();
    return source == TextureSource::File ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
}

}  // namespace

// Type names are compared exactly, so "button" is unknown while "Button" is not. A new type needs
// its branch here, ahead of the fallback.
Node* createLayoutEntry(const std::string& type, const LayoutFields& fields) {
    if (type == "Node") return Node::create();
    if (type == "Widget") return Widget::create();
    if (type == "Panel") return makePanel(fields);
    if (type == "ImageView") return makeImageView(fields);
    if (type == "Button") return makeButton(fields);
    if (type == "Text") return makeText(fields);
    if (type == "LoadingBar") return makeLoadingBar(fields);
    if (type == "Sprite") return makeSprite(fields);
    fields.problem("unknown type \"" + type + "\"; loaded as a plain node");
    return Node::create();
}

}  // namespace engine
