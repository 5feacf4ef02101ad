// The layout entry builder: each setter is one key of the layout format, written as the loader reads it.
#include "content/common/LayoutWriter.h"

#include <cstdio>

#include "content/common/Pack.h"

namespace content {
namespace {

// Two numbers as a JSON array, the form shared by position, anchor, size and the two-factor scale.
JsonArray pair(double a, double b) {
    JsonArray out;
    out.add(a).add(b);
    return out;
}

}  // namespace

std::string hexColor(unsigned rgb) {
    char buf[8];
    // The mask limits the output to six digits, which with '#' and the terminator fill buf
    // exactly. 0xFF2B2B2B gives "#2B2B2B", and small values keep their leading zeros, so 0xFF
    // gives "#0000FF".
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

// The type is set first and so leads the written object. It also means keys_ is never empty, which
// json() relies on when it splices in the children.
LayoutEntry::LayoutEntry(const std::string& type, const std::string& name) : type_(type), name_(name) {
    keys_.set("type", type);
    if (!name.empty()) keys_.set("name", name);
}

LayoutEntry LayoutEntry::node(const std::string& name) { return LayoutEntry("Node", name); }
LayoutEntry LayoutEntry::widget(const std::string& name) { return LayoutEntry("Widget", name); }
LayoutEntry LayoutEntry::panel(const std::string& name) { return LayoutEntry("Panel", name); }

LayoutEntry LayoutEntry::image(const std::string& name, const std::string& file) {
    // texture() returns a reference to the temporary entry; returning by value copies it before
    // the temporary ends. The other factories that chain setters work the same way.
    return LayoutEntry("ImageView", name).texture(file);
}

LayoutEntry LayoutEntry::button(const std::string& name, const std::string& file) {
    return LayoutEntry("Button", name).texture(file);
}

LayoutEntry LayoutEntry::text(const std::string& name, const std::string& text, double points) {
    // The string goes under the "text" key through label(), and the size under "fontSize".
    return LayoutEntry("Text", name).label(text).fontSize(points);
}

LayoutEntry LayoutEntry::loadingBar(const std::string& name, const std::string& file) {
    return LayoutEntry("LoadingBar", name).texture(file);
}

LayoutEntry LayoutEntry::sprite(const std::string& name, const std::string& file) {
    return LayoutEntry("Sprite", name).texture(file);
}

// The named setters come through here, so calling one twice keeps the key's first place in the
// file and takes the last value. type_ and name_ are separate copies that this does not touch.
LayoutEntry& LayoutEntry::set(const std::string& key, const JsonValue& value) {
    keys_.set(key, value);
    return *this;
}

LayoutEntry& LayoutEntry::tag(int value) { return set("tag", value); }
LayoutEntry& LayoutEntry::position(double x, double y) { return set("position", pair(x, y)); }
LayoutEntry& LayoutEntry::anchor(double x, double y) { return set("anchor", pair(x, y)); }
LayoutEntry& LayoutEntry::size(double width, double height) { return set("size", pair(width, height)); }
// Written as a single number, while the overload below writes an array. Both use the same key, so
// the later call wins.
LayoutEntry& LayoutEntry::scale(double both) { return set("scale", both); }
LayoutEntry& LayoutEntry::scale(double sx, double sy) { return set("scale", pair(sx, sy)); }
LayoutEntry& LayoutEntry::rotation(double degreesClockwise) { return set("rotation", degreesClockwise); }
LayoutEntry& LayoutEntry::visible(bool value) { return set("visible", value); }
LayoutEntry& LayoutEntry::opacity(int value) { return set("opacity", value); }
LayoutEntry& LayoutEntry::color(unsigned rgb) { return set("color", hexColor(rgb)); }
LayoutEntry& LayoutEntry::z(int value) { return set("z", value); }

LayoutEntry& LayoutEntry::touchEnabled(bool value) { return set("touchEnabled", value); }
LayoutEntry& LayoutEntry::enabled(bool value) { return set("enabled", value); }
LayoutEntry& LayoutEntry::bright(bool value) { return set("bright", value); }

LayoutEntry& LayoutEntry::texture(const std::string& file) { return set("texture", file); }

LayoutEntry& LayoutEntry::frame(const std::string& frameName, const std::string& plist) {
    set("frame", frameName);
    // The sheet is a key of its own beside the frame name; with no plist given, only "frame" is
    // written.
    return plist.empty() ? *this : set("plist", plist);
}

LayoutEntry& LayoutEntry::capInsets(double x, double y, double width, double height) {
    // One flat array in the order x, y, width, height.
    JsonArray rect;
    rect.add(x).add(y).add(width).add(height);
    return set("capInsets", rect);
}

LayoutEntry& LayoutEntry::pressedTexture(const std::string& file) { return set("pressedTexture", file); }
LayoutEntry& LayoutEntry::disabledTexture(const std::string& file) { return set("disabledTexture", file); }
LayoutEntry& LayoutEntry::pressedZoom(double value) { return set("pressedZoom", value); }

LayoutEntry& LayoutEntry::label(const std::string& text) { return set("text", text); }
LayoutEntry& LayoutEntry::font(const std::string& family) { return set("font", family); }
LayoutEntry& LayoutEntry::fontSize(double points) { return set("fontSize", points); }
LayoutEntry& LayoutEntry::textColor(unsigned rgb) { return set("textColor", hexColor(rgb)); }
LayoutEntry& LayoutEntry::align(const std::string& horizontal) { return set("align", horizontal); }
LayoutEntry& LayoutEntry::valign(const std::string& vertical) { return set("valign", vertical); }

LayoutEntry& LayoutEntry::bgColor(unsigned rgb, int opacity) {
    set("bgColor", hexColor(rgb));
    // Full opacity writes no key: bgColor(0x102030) sets just "bgColor", while an opacity of 128
    // adds "bgOpacity":128.
    return opacity == 255 ? *this : set("bgOpacity", opacity);
}

LayoutEntry& LayoutEntry::clipping(bool value) { return set("clipping", value); }
LayoutEntry& LayoutEntry::percent(double value) { return set("percent", value); }
LayoutEntry& LayoutEntry::direction(const std::string& value) { return set("direction", value); }

// The child is stored as it stands now, with its own children, so trees are built from the leaves
// up: changes made to the child variable afterwards do not reach this entry.
LayoutEntry& LayoutEntry::add(const LayoutEntry& child) {
    children_.push_back(child);
    return *this;
}

// Recursive: each child renders its own subtree, and a leaf is just its keys, without a "children"
// member.
std::string LayoutEntry::json() const {
    if (children_.empty()) return keys_.text();
    // Joined by hand because the children arrive as finished JSON text; passing that text on as a
    // string value would quote and escape it.
    std::string children = "[";
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (i) children += ',';
        children += children_[i].json();
    }
    children += ']';
    // The keys object closes with '}'; the children go in just before it.
    std::string out = keys_.text();
    // {"type":"Node"} becomes {"type":"Node","children":[...]}. The leading comma is valid because
    // the "type" key always stands before it.
    out.insert(out.size() - 1, ",\"children\":" + children);
    return out;
}

std::string layoutFileText(const LayoutEntry& root) {
    return "{\"version\":1,\"root\":" + root.json() + "}";
}

// Goes out as plain, unscrambled JSON. The pack's rules on names apply, so a second layout under
// the same name throws.
void writeLayout(Pack& pack, const std::string& relativeName, const LayoutEntry& root) {
    pack.writeJson(relativeName, layoutFileText(root));
}

}  // namespace content
