/*
 * Turns C++ values into compact JSON text. A JsonValue renders its input at once, and the array
 * and object builders store those finished strings and only join them in text(). A nested builder
 * must therefore be complete before it is added, as later changes to it do not show.
 */
#include "content/common/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace content {

std::string jsonQuote(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as negative chars
    // they would fall into the control character branch.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

JsonValue::JsonValue(int v) : text_(std::to_string(v)) {}
JsonValue::JsonValue(unsigned v) : text_(std::to_string(v)) {}
JsonValue::JsonValue(bool v) : text_(v ? "true" : "false") {}
// Without this overload a string literal would convert to bool. The pointer must not be null.
JsonValue::JsonValue(const char* v) : text_(jsonQuote(v)) {}
JsonValue::JsonValue(const std::string& v) : text_(jsonQuote(v)) {}

JsonValue::JsonValue(double v) {
    if (!std::isfinite(v)) throw std::runtime_error("json: not a finite number");
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        text_ = std::to_string(static_cast<long long>(v));
        return;
    }
    char buf[32];
    // Tries more digits until the text reads back equal: 1234567.5 fails at 6 and 7 digits and
    // stops at 8. Seventeen digits are enough for any double.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    text_ = buf;
}

JsonValue JsonValue::null() {
    JsonValue v;
    v.text_ = "null";
    return v;
}

JsonArray& JsonArray::add(const JsonValue& value) {
    items_.push_back(value.text());
    return *this;
}

std::string JsonArray::text() const {
    std::string out = "[";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        out += items_[i];
    }
    return out + "]";
}

JsonObject& JsonObject::set(const std::string& key, const JsonValue& value) {
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = value.text();
            return *this;
        }
    }
    members_.emplace_back(key, value.text());
    return *this;
}

std::string JsonObject::text() const {
    std::string out = "{";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        // Keys are stored raw and quoted here; the values are JSON text already.
        out += jsonQuote(members_[i].first) + ":" + members_[i].second;
    }
    return out + "}";
}

}  // namespace content
