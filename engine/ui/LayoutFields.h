// LayoutFields: typed reads of one layout entry's keys. A missing key leaves the value as it was;
// a key of the wrong type or out of range logs one "LAYOUT: <file>: <entry>: ..." line and is
// ignored, so one bad value never costs the rest of the layout.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class LayoutFields {
public:
    // `entry` names the entry in log lines (its path of names in the tree).
    LayoutFields(std::string file, std::string entry, const rapidjson::Value& object);

    const std::string& file() const { return file_; }
    const std::string& entry() const { return entry_; }

    // Each returns true when the key was present and valid, and then sets `out`.
    bool number(const char* key, float& out) const;
    bool positive(const char* key, float& out) const;  // a number above 0
    bool integer(const char* key, int& out) const;
    bool boolean(const char* key, bool& out) const;
    bool string(const char* key, std::string& out) const;
    bool vec2(const char* key, Vec2& out) const;            // [x, y]
    bool size(const char* key, Size& out) const;            // [w, h], neither negative
    bool rect(const char* key, Rect& out) const;            // [x, y, w, h]
    bool scale(const char* key, float& x, float& y) const;  // s or [sx, sy]
    bool byte(const char* key, std::uint8_t& out) const;    // 0 … 255
    bool color(const char* key, Color3B& out) const;        // "#RRGGBB" or [r, g, b]
    // The index in `names` of the key's string value.
    bool choice(const char* key, std::initializer_list<const char*> names, int& out) const;
    // The key's array, or nullptr (logged when present but not an array).
    const rapidjson::Value* array(const char* key) const;

    // Logs "LAYOUT: <file>: <entry>: <message>".
    void problem(const std::string& message) const;

private:
    const rapidjson::Value* find(const char* key) const;
    bool numbers(const rapidjson::Value& value, float* out, int count) const;
    bool wrong(const char* key, const char* expected) const;

    std::string file_;
    std::string entry_;
    const rapidjson::Value& object_;
};

}  // namespace engine
