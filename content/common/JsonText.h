// Small builders for the compact JSON text the pack's data files hold. Members keep the order in
// which they were set, which makes every file reproducible and easy to diff.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace content {

class JsonValue;

class JsonArray {
public:
    JsonArray& add(const JsonValue& value);
    std::size_t size() const { return items_.size(); }
    std::string text() const;

private:
    std::vector<std::string> items_;
};

class JsonObject {
public:
    // Setting a key again replaces its value in place.
    JsonObject& set(const std::string& key, const JsonValue& value);
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> members_;
};

// Any JSON value, held as its compact text.
class JsonValue {
public:
    JsonValue(int v);                 // NOLINT: implicit by design, so builders read naturally
    JsonValue(unsigned v);            // NOLINT
    JsonValue(double v);              // NOLINT
    JsonValue(bool v);                // NOLINT
    JsonValue(const char* v);         // NOLINT
    JsonValue(const std::string& v);  // NOLINT
    JsonValue(const JsonObject& v) : text_(v.text()) {}  // NOLINT
    JsonValue(const JsonArray& v) : text_(v.text()) {}   // NOLINT
    static JsonValue null();
    // Numbers are written in the shortest form that reads back as the same double.
    static JsonValue number(double v) { return JsonValue(v); }
    const std::string& text() const { return text_; }

private:
    JsonValue() = default;
    std::string text_;
};

std::string jsonQuote(const std::string& s);

}  // namespace content
