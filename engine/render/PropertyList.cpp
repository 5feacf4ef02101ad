// PropertyList: XML property lists read with pugixml.
#include "engine/render/PropertyList.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace engine {
namespace {

// Bounds the recursion of convert, and with it the stack a deeply nested document can use. The top
// value has depth 0; depth 64 is still converted and 65 fails.
constexpr int kMaxDepth = 64;

// Converts one element and, for containers, recurses into its children. On failure `error` is set
// and `out` may hold a partial tree, which parsePropertyList discards.
bool convert(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nesting too deep";
        return false;
    }
    const std::string name = node.name();
    if (name == "dict") {
        out = PlistValue::makeDict();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Skips comments and stray text between the elements.
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "key") {
                error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
                return false;
            }
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            // Reaching the end or another key means this key has no value:
            // <key>a</key><key>b</key> is reported for a.
            if (!valueNode || std::string(valueNode.name()) == "key") {
                error = std::string("key '") + child.text().get() + "' has no value";
                return false;
            }
            PlistValue value;
            if (!convert(valueNode, depth + 1, value, error)) return false;
            // Repeated keys are all kept, in document order; find returns the first of them.
            out.add(child.text().get(), std::move(value));
            // Moves to the value just consumed, so the loop's next_sibling continues after it.
            // Otherwise the value would be examined as the next key.
            child = valueNode;
        }
        return true;
    }
    if (name == "array") {
        out = PlistValue::makeArray();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!convert(child, depth + 1, value, error)) return false;
            out.append(std::move(value));
        }
        return true;
    }
    using Type = PlistValue::Type;
    if (name == "string" || name == "data" || name == "date") {
        // Scalars keep their text, and numbers are parsed only when asNumber is called, so a
        // malformed number is no parse error.
        out = PlistValue::makeScalar(Type::String, node.text().get());
    } else if (name == "integer") {
        out = PlistValue::makeScalar(Type::Integer, node.text().get());
    } else if (name == "real") {
        out = PlistValue::makeScalar(Type::Real, node.text().get());
    } else if (name == "true" || name == "false") {
        // The element name serves as the text, which asBool and asNumber compare with "true".
        out = PlistValue::makeScalar(Type::Bool, name);
    } else {
        error = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

}  // namespace

// A linear search. Values other than dictionaries made by convert have no entries, so they give
// nullptr.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

std::string PlistValue::asString() const { return text_; }

// Takes the leading number and ignores what follows: "12px" gives 12, while "abc" or an empty text
// gives the fallback.
double PlistValue::asNumber(double fallback) const {
    if (type_ == Type::Bool) return text_ == "true" ? 1.0 : 0.0;
    if (type_ != Type::Integer && type_ != Type::Real && type_ != Type::String) return fallback;
    const char* begin = text_.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end == begin ? fallback : value;
}

// The fallback serves only null, dictionaries and arrays. A string such as "yes" is false, and so
// is a number element whose text can't be read, because asNumber then returns 0.
bool PlistValue::asBool(bool fallback) const {
    if (type_ == Type::Bool) return text_ == "true";
    if (type_ == Type::Integer || type_ == Type::Real) return asNumber() != 0.0;
    if (type_ == Type::String) return text_ == "true" || text_ == "1";
    return fallback;
}

bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error) {
    // Leaves a null value behind on every failing path; root is assigned again only once the whole
    // tree has been converted.
    root = PlistValue();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error =
            std::string("XML error: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node plist = document.child("plist");
    if (!plist) {
        error = "no <plist> element";
        return false;
    }
    pugi::xml_node top = plist.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        error = "empty <plist>";
        return false;
    }
    PlistValue value;
    if (!convert(top, 0, value, error)) return false;
    root = std::move(value);
    return true;
}

}  // namespace engine
