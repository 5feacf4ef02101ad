// LayoutFields: the value forms of the layout format and their checks.
#include "engine/ui/LayoutFields.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/base/Hex.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Checks and converts the values of one JSON object. A public reader finds its key, returns false
// silently if it is absent, tests the value's form and assigns the output last, so callers can
// preset a default. Fixed-length number lists pass through numbers() into a local array first.
// Rejections end in wrong(), which logs through problem(). Colours may be text, parsed here as '#'
// and exactly six hex digits, or three numbers.
bool parseHexColor(const char* text, std::size_t length, Color3B& out) {
    if (length != 7 || text[0] != '#') return false;
    std::uint8_t channels[3];
    if (!parseHexBytes(text + 1, 3, channels)) return false;
    out = {channels[0], channels[1], channels[2]};
    return true;
}

// Tested before rounding, so 255.4 is refused although it would round to 255.
bool isByte(double value) { return value >= 0.0 && value <= 255.0; }

// A number a layout value can hold: one that fits a float. A larger one would become infinite and
// reach the text layout and the rasterizer as infinities and not-a-numbers.
bool isFloat(const rapidjson::Value& value) {
    // GetDouble may only be called on a number, so the type test comes first. 1e39 is a valid
    // double but exceeds the float limit of about 3.4e38, and is refused.
    return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
}

}  // namespace

// The object is kept by reference, so the JSON document must outlive this reader.
LayoutFields::LayoutFields(std::string file, std::string entry, const rapidjson::Value& object)
    : file_(std::move(file)), entry_(std::move(entry)), object_(object) {}

// Null means the key is absent. A key holding JSON null is found, and then fails the type checks
// with a log line.
const rapidjson::Value* LayoutFields::find(const char* key) const {
    auto member = object_.FindMember(key);
    return member == object_.MemberEnd() ? nullptr : &member->value;
}

void LayoutFields::problem(const std::string& message) const {
    logWarning("LAYOUT: %s: %s: %s", file_.c_str(), entry_.c_str(), message.c_str());
}

// Always returns false, so a reader can log and reject in one return statement.
bool LayoutFields::wrong(const char* key, const char* expected) const {
    problem(std::string("\"") + key + "\" must be " + expected + "; ignored");
    return false;
}

// The length must match exactly. A bad item stops the loop after earlier ones were written: [1,
// "a"] sets out[0] and then fails. Callers therefore pass a scratch array, never their real
// output.
bool LayoutFields::numbers(const rapidjson::Value& value, float* out, int count) const {
    if (!value.IsArray() || value.Size() != static_cast<rapidjson::SizeType>(count)) return false;
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& item = value[static_cast<rapidjson::SizeType>(i)];
        if (!isFloat(item)) return false;
        out[i] = static_cast<float>(item.GetDouble());
    }
    return true;
}

bool LayoutFields::number(const char* key, float& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (!isFloat(*value)) return wrong(key, "a number");
    out = static_cast<float>(value->GetDouble());
    return true;
}

bool LayoutFields::positive(const char* key, float& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (!isFloat(*value) || !(value->GetDouble() > 0.0)) return wrong(key, "a number above 0");
    out = static_cast<float>(value->GetDouble());
    return true;
}

bool LayoutFields::integer(const char* key, int& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    // Accepts only integers that fit an int; 3.0 is stored as a double and is refused.
    if (!value->IsInt()) return wrong(key, "a whole number");
    out = value->GetInt();
    return true;
}

bool LayoutFields::boolean(const char* key, bool& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (!value->IsBool()) return wrong(key, "true or false");
    out = value->GetBool();
    return true;
}

bool LayoutFields::string(const char* key, std::string& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (!value->IsString()) return wrong(key, "a string");
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool LayoutFields::vec2(const char* key, Vec2& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    float xy[2];
    if (!numbers(*value, xy, 2)) return wrong(key, "[x, y]");
    out = {xy[0], xy[1]};
    return true;
}

bool LayoutFields::size(const char* key, Size& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    float wh[2];
    // The sign tests rely on numbers() having filled the array, so it must stay first in the
    // condition.
    if (!numbers(*value, wh, 2) || wh[0] < 0.0f || wh[1] < 0.0f)
        return wrong(key, "[width, height], not negative");
    out = {wh[0], wh[1]};
    return true;
}

bool LayoutFields::rect(const char* key, Rect& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    float r[4];
    if (!numbers(*value, r, 4) || r[2] < 0.0f || r[3] < 0.0f) return wrong(key, "[x, y, width, height]");
    out = Rect(r[0], r[1], r[2], r[3]);
    return true;
}

bool LayoutFields::scale(const char* key, float& x, float& y) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    // One number sets both axes: 2 gives x = y = 2. Zero and negative factors are accepted.
    if (isFloat(*value)) {
        x = y = static_cast<float>(value->GetDouble());
        return true;
    }
    float xy[2];
    if (!numbers(*value, xy, 2)) return wrong(key, "a number or [sx, sy]");
    x = xy[0];
    y = xy[1];
    return true;
}

bool LayoutFields::byte(const char* key, std::uint8_t& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (!value->IsNumber() || !isByte(value->GetDouble())) return wrong(key, "a number from 0 to 255");
    // Fractions are allowed and rounded to the nearest whole: 127.5 becomes 128.
    out = static_cast<std::uint8_t>(std::lround(value->GetDouble()));
    return true;
}

bool LayoutFields::color(const char* key, Color3B& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    // A malformed string falls through: the number branch excludes strings, so it reaches the
    // single message at the end.
    if (value->IsString() && parseHexColor(value->GetString(), value->GetStringLength(), out)) return true;
    float rgb[3];
    if (!value->IsString() && numbers(*value, rgb, 3) && isByte(rgb[0]) && isByte(rgb[1]) && isByte(rgb[2])) {
        out = {static_cast<std::uint8_t>(std::lround(rgb[0])), static_cast<std::uint8_t>(std::lround(rgb[1])),
               static_cast<std::uint8_t>(std::lround(rgb[2]))};
        return true;
    }
    return wrong(key, "\"#RRGGBB\" or [r, g, b] with 0 to 255");
}

// The result is a position, so the order of `names` is part of the caller's contract. With
// {"left", "center", "right"}, "right" gives 2. The comparison is case-sensitive.
bool LayoutFields::choice(const char* key, std::initializer_list<const char*> names, int& out) const {
    const rapidjson::Value* value = find(key);
    if (!value) return false;
    if (value->IsString()) {
        int index = 0;
        for (const char* name : names) {
            if (std::strcmp(value->GetString(), name) == 0) {
                out = index;
                return true;
            }
            ++index;
        }
    }
    // Reached by a non-string as well as an unlisted name; the message lists the accepted names.
    std::string expected = "one of";
    for (const char* name : names) expected += std::string(" \"") + name + "\"";
    return wrong(key, expected.c_str());
}

// An empty array is returned as a valid pointer with size 0. The pointer leads into the JSON
// document and is valid only as long as that is.
const rapidjson::Value* LayoutFields::array(const char* key) const {
    const rapidjson::Value* value = find(key);
    if (!value) return nullptr;
    if (!value->IsArray()) {
        wrong(key, "an array");
        return nullptr;
    }
    return value;
}

}  // namespace engine
