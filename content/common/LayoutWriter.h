// LayoutWriter: builds the entries of our layout files (the ".csb" names, JSON inside; the format is
// in docs/layout-format.md) and writes them into the pack. Each setter writes one documented key, so a
// generator states a screen as a tree of named widgets and cannot misspell a key:
//
//     LayoutEntry root = LayoutEntry::node("Scene").size(1334, 750);
//     root.add(LayoutEntry::button("Button_back", "ui/back.png").position(80, 670).pressedZoom(0.1));
//     writeLayout(pack, "ui/home.csb", root);
//
// Keys are written in the order they were first set (setting one again replaces it), children after
// them in the order added, so the files are reproducible byte for byte.
#pragma once

#include <string>
#include <vector>

#include "content/common/JsonText.h"

namespace content {

class Pack;

class LayoutEntry {
public:
    // An entry of `type` ("Node", "Widget", "Panel", "ImageView", "Button", "Text", "LoadingBar",
    // "Sprite"); an empty name writes no "name" key.
    LayoutEntry(const std::string& type, const std::string& name);

    // The types, with the key each one is hardly ever without.
    static LayoutEntry node(const std::string& name);
    static LayoutEntry widget(const std::string& name);
    static LayoutEntry panel(const std::string& name);
    static LayoutEntry image(const std::string& name, const std::string& texture);
    static LayoutEntry button(const std::string& name, const std::string& texture);
    static LayoutEntry text(const std::string& name, const std::string& text, double fontSize);
    static LayoutEntry loadingBar(const std::string& name, const std::string& texture);
    static LayoutEntry sprite(const std::string& name, const std::string& texture);

    const std::string& type() const { return type_; }
    const std::string& name() const { return name_; }

    // Keys every entry has. Colours are 0xRRGGBB, written as "#RRGGBB".
    LayoutEntry& tag(int value);
    LayoutEntry& position(double x, double y);
    LayoutEntry& anchor(double x, double y);
    LayoutEntry& size(double width, double height);
    LayoutEntry& scale(double both);
    LayoutEntry& scale(double sx, double sy);
    LayoutEntry& rotation(double degreesClockwise);
    LayoutEntry& visible(bool value);
    LayoutEntry& opacity(int value);
    LayoutEntry& color(unsigned rgb);
    LayoutEntry& z(int value);

    // Widget keys.
    LayoutEntry& touchEnabled(bool value);
    LayoutEntry& enabled(bool value);
    LayoutEntry& bright(bool value);

    // Pictures: a file, or a sprite frame (its sheet loaded first when `plist` is not empty).
    LayoutEntry& texture(const std::string& file);
    LayoutEntry& frame(const std::string& frameName, const std::string& plist = "");
    LayoutEntry& capInsets(double x, double y, double width, double height);

    // Buttons.
    LayoutEntry& pressedTexture(const std::string& file);
    LayoutEntry& disabledTexture(const std::string& file);
    LayoutEntry& pressedZoom(double value);

    // Texts, and button titles.
    LayoutEntry& label(const std::string& text);  // the "text" key
    LayoutEntry& font(const std::string& family);
    LayoutEntry& fontSize(double points);
    LayoutEntry& textColor(unsigned rgb);
    LayoutEntry& align(const std::string& horizontal);  // "left" / "center" / "right"
    LayoutEntry& valign(const std::string& vertical);   // "top" / "center" / "bottom"

    // Panels.
    LayoutEntry& bgColor(unsigned rgb, int opacity = 255);
    LayoutEntry& clipping(bool value);

    // Loading bars.
    LayoutEntry& percent(double value);
    LayoutEntry& direction(const std::string& value);  // "leftToRight" / "rightToLeft"

    // Any other key, as it is (e.g. a "comment").
    LayoutEntry& set(const std::string& key, const JsonValue& value);

    // Appends a child (copied); returns this entry, so children chain like keys.
    LayoutEntry& add(const LayoutEntry& child);
    const std::vector<LayoutEntry>& children() const { return children_; }

    // The entry as one compact JSON object, children included.
    std::string json() const;

private:
    std::string type_;
    std::string name_;
    JsonObject keys_;
    std::vector<LayoutEntry> children_;
};

// "#RRGGBB" for 0xRRGGBB.
std::string hexColor(unsigned rgb);

// The whole file: {"version":1,"root":...}.
std::string layoutFileText(const LayoutEntry& root);

// Writes the layout into the pack under `relativeName` (e.g. "ui/follow_scene.csb").
void writeLayout(Pack& pack, const std::string& relativeName, const LayoutEntry& root);

}  // namespace content
