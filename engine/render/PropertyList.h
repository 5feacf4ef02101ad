// PropertyList: a reader for XML property lists (the format of sprite sheets and particle
// descriptions). Values are dictionaries, arrays, strings, numbers and booleans; <data> and <date>
// are kept as their text. Anything malformed (bad XML, an unknown element, a key without a value,
// nesting deeper than 64 levels) is an error and yields nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Dictionary lookup; nullptr when absent or when this is not a dictionary.
    const PlistValue* find(const std::string& key) const;
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return entries_; }
    const std::vector<PlistValue>& items() const { return items_; }

    // Conversions: strings holding a number convert to numbers, numbers to strings, as in the
    // hand-written files where "format" may be <integer>2</integer> or <string>2</string>.
    std::string asString() const;
    double asNumber(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;

    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeScalar(Type type, std::string text) {
        PlistValue v(type);
        v.text_ = std::move(text);
        return v;
    }
    void add(std::string key, PlistValue value) { entries_.emplace_back(std::move(key), std::move(value)); }
    void append(PlistValue value) { items_.push_back(std::move(value)); }

    PlistValue() = default;

private:
    explicit PlistValue(Type type) : type_(type) {}

    Type type_ = Type::Null;
    std::string text_;
    std::vector<std::pair<std::string, PlistValue>> entries_;
    std::vector<PlistValue> items_;
};

// Parses a whole document. On failure returns false and fills `error` (for the caller's log line).
bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error);

}  // namespace engine
