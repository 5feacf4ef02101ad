// Typed reads of JSON members for the skeleton reader. The first problem is kept, with where it
// was found; reads after it return their fallback, so the reader need only check failed() once
// per item. A member that is missing (or, where noted, null) gives the fallback; a member of the
// wrong type is a problem.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace engine::skeleton_json {

using Value = rapidjson::Value;

class JsonFields {
public:
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Returns false, for `return fields.fail(...)`.
    bool fail(const std::string& where, const std::string& message);

    float number(const Value& object, const char* key, float fallback, const std::string& where);
    // Missing or null give false; a string fills `out`.
    bool optionalString(const Value& object, const char* key, std::string& out, const std::string& where);
    std::string requiredString(const Value& object, const char* key, const std::string& where);
    // Null when the member is missing.
    const Value* array(const Value& object, const char* key, const std::string& where);
    const Value* object(const Value& object, const char* key, const std::string& where);
    // Checks that an element is an object.
    bool isObject(const Value& value, const std::string& where);

private:
    const Value* member(const Value& object, const char* key);
    std::string error_;
};

}  // namespace engine::skeleton_json
