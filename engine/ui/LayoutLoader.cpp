// LayoutLoader: the file envelope (version and root) and the keys every entry shares; the keys of
// each type are in LayoutEntryTypes.
#include "engine/ui/LayoutLoader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutEntryTypes.h"
#include "engine/ui/LayoutFields.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// Builds a node tree from JSON text. load() finds and reads the file, loadFromString() checks the
// envelope, and TreeBuilder then walks the entries recursively. Each entry gets its node by type,
// then the shared keys, then the widget switches if it is a widget, and last its children. A bad
// envelope yields nullptr, whereas a problem inside an entry is logged and the rest of the tree is
// still built.
void applyWidgetKeys(Widget& widget, const LayoutFields& fields) {
    bool flag = false;
    if (fields.boolean("touchEnabled", flag)) widget.setTouchEnabled(flag);
    if (fields.boolean("enabled", flag)) widget.setEnabled(flag);
    if (fields.boolean("bright", flag)) widget.setBright(flag);
}

// Runs after the node is created, so a shared key has the last word over what its type set. Locals
// such as `point` and `x` are reused between keys, which works because each is applied only when
// its own read succeeded.
void applySharedKeys(Node& node, const LayoutFields& fields) {
    std::string name;
    if (fields.string("name", name)) node.setName(name);
    int tag = 0;
    if (fields.integer("tag", tag)) node.setTag(tag);
    Vec2 point;
    if (fields.vec2("position", point)) node.setPosition(point);
    if (fields.vec2("anchor", point)) node.setAnchorPoint(point);
    Size size;
    auto* widget = dynamic_cast<Widget*>(&node);
    // A sprite does not stretch: it keeps its picture's size.
    if (fields.size("size", size) && !dynamic_cast<Sprite*>(&node)) {
        // An authored size is kept: the widget's picture or text is fitted into it.
        if (widget) widget->setSizeFromContent(false);
        node.setContentSize(size);
    }
    float x = 1.0f, y = 1.0f;
    if (fields.scale("scale", x, y)) node.setScale(x, y);
    if (fields.number("rotation", x)) node.setRotation(x);
    bool visible = true;
    if (fields.boolean("visible", visible)) node.setVisible(visible);
    std::uint8_t opacity = 255;
    if (fields.byte("opacity", opacity)) node.setOpacity(opacity);
    Color3B color;
    if (fields.color("color", color)) node.setColor(color);
    int z = 0;
    if (fields.integer("z", z)) node.setLocalZOrder(z);
    if (widget) applyWidgetKeys(*widget, fields);
}

// Carries the file label through the recursion for log lines. It holds only a reference, so it
// must not outlive the label.
class TreeBuilder {
public:
    explicit TreeBuilder(const std::string& file) : file_(file) {}

    // Never nullptr: whatever its problems, an entry becomes a node.
    Node* build(const rapidjson::Value& entry, const std::string& path, int depth) {
        const LayoutFields fields(file_, path, entry);
        // Stays "Node" when the type is missing or not a string.
        std::string type = "Node";
        fields.string("type", type);
        Node* node = createLayoutEntry(type, fields);
        applySharedKeys(*node, fields);
        // Null covers both no children and a value that is not an array, which has already been
        // logged.
        const rapidjson::Value* children = fields.array("children");
        if (!children) return node;
        // The root has depth 0. An entry at kMaxDepth is still made but its children are dropped,
        // which bounds this recursion however deep the file is.
        if (depth >= LayoutLoader::kMaxDepth) {
            fields.problem("children nested too deeply; left out");
            return node;
        }
        // Skipped entries still use up an index, so "#2" in a log line is the third item in the
        // file.
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            const rapidjson::Value& child = (*children)[i];
            const std::string childPath = path + "/" + childLabel(child, i);
            // Checked before build(), because LayoutFields looks up members and needs an object.
            if (!child.IsObject()) {
                logWarning("LAYOUT: %s: %s: an entry must be an object; left out", file_.c_str(),
                           childPath.c_str());
                continue;
            }
            node->addChild(build(child, childPath, depth + 1));
        }
        return node;
    }

private:
    // Gives paths such as "root/menu/#1": the name when it is a non-empty string, else the index.
    // Siblings with the same name share a path, which only affects log lines.
    static std::string childLabel(const rapidjson::Value& child, rapidjson::SizeType index) {
        if (child.IsObject()) {
            auto name = child.FindMember("name");
            if (name != child.MemberEnd() && name->value.IsString() && name->value.GetStringLength() > 0) {
                return name->value.GetString();
            }
        }
        return "#" + std::to_string(index);
    }

    const std::string& file_;
};

}  // namespace

// Log lines use the name as given, not the resolved path.
Node* LayoutLoader::load(const std::string& name) {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    std::string text;
    if (path.empty() || !FileUtils::instance().readFileAt(path, text)) {
        logWarning("LAYOUT: %s: cannot find or read the file", name.c_str());
        return nullptr;
    }
    return loadFromString(text, name);
}

// The document lives only for this call, so nodes may not keep references into it.
Node* LayoutLoader::loadFromString(const std::string& json, const std::string& label) {
    rapidjson::Document document;
    // The iterative parser keeps deep nesting off the call stack; kMaxDepth only takes effect
    // later, during the build.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        logWarning("LAYOUT: %s: not valid JSON at byte %zu: %s", label.c_str(), document.GetErrorOffset(),
                   rapidjson::GetParseError_En(document.GetParseError()));
        return nullptr;
    }
    if (!document.IsObject()) {
        logWarning("LAYOUT: %s: the file must hold an object", label.c_str());
        return nullptr;
    }
    auto version = document.FindMember("version");
    // The version must be present, an integer and exactly equal; lower and higher ones are both
    // refused.
    if (version == document.MemberEnd() || !version->value.IsInt() ||
        version->value.GetInt() != kFormatVersion) {
        logWarning("LAYOUT: %s: \"version\" must be %d", label.c_str(), kFormatVersion);
        return nullptr;
    }
    auto root = document.FindMember("root");
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        logWarning("LAYOUT: %s: \"root\" must be an entry object", label.c_str());
        return nullptr;
    }
    return TreeBuilder(label).build(root->value, "root", 0);
}

}  // namespace engine
