// Typed JSON member reads with the first problem remembered.
#include "engine/skeleton/JsonFields.h"

namespace engine::skeleton_json {
namespace {

// Far beyond any coordinate or time, and safely inside float range.
constexpr double kLargest = 1e30;

}  // namespace

// An empty error_ is what failed() takes as success, so where and message must not both be empty.
// With where "bones[2]" and message "'x' is not a number", the stored text is "bones[2]: 'x' is
// not a number".
bool JsonFields::fail(const std::string& where, const std::string& message) {
    if (error_.empty()) error_ = where.empty() ? message : where + ": " + message;
    return false;
}

// The typed reads go through here, so once a problem is stored they see each member as missing. A
// value that is not an object also gives null but records nothing; isObject() is the check that
// reports it.
const Value* JsonFields::member(const Value& object, const char* key) {
    if (failed() || !object.IsObject()) return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

float JsonFields::number(const Value& object, const char* key, float fallback, const std::string& where) {
    const Value* value = member(object, key);
    if (!value) return fallback;
    // A JSON null fails here, unlike in optionalString().
    if (!value->IsNumber()) {
        fail(where, std::string("'") + key + "' is not a number");
        return fallback;
    }
    double number = value->GetDouble();
    // Compared as a double because narrowing a value beyond float range is undefined: 1e30 passes,
    // 1e31 is refused.
    if (number > kLargest || number < -kLargest) {
        fail(where, std::string("'") + key + "' is out of range");
        return fallback;
    }
    return static_cast<float>(number);
}

bool JsonFields::optionalString(const Value& object, const char* key, std::string& out,
                                const std::string& where) {
    const Value* value = member(object, key);
    if (!value || value->IsNull()) return false;
    if (!value->IsString()) return fail(where, std::string("'") + key + "' is not a string");
    // The explicit length keeps any NUL characters inside the string.
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

std::string JsonFields::requiredString(const Value& object, const char* key, const std::string& where) {
    std::string out;
    // False can also mean a wrong type or an earlier problem, hence the failed() test. Null counts
    // as missing; an empty string is accepted.
    if (!optionalString(object, key, out, where) && !failed()) {
        fail(where, std::string("'") + key + "' is missing");
    }
    return out;
}

// Null also comes back after a failure, so failed() tells that apart from a missing member.
const Value* JsonFields::array(const Value& object, const char* key, const std::string& where) {
    const Value* value = member(object, key);
    if (value && !value->IsArray()) {
        fail(where, std::string("'") + key + "' is not an array");
        return nullptr;
    }
    return value;
}

const Value* JsonFields::object(const Value& object, const char* key, const std::string& where) {
    const Value* value = member(object, key);
    if (value && !value->IsObject()) {
        fail(where, std::string("'") + key + "' is not an object");
        return nullptr;
    }
    return value;
}

bool JsonFields::isObject(const Value& value, const std::string& where) {
    if (failed()) return false;
    if (!value.IsObject()) return fail(where, "not an object");
    return true;
}

}  // namespace engine::skeleton_json
