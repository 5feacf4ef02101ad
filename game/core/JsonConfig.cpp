// JsonConfig: RapidJSON DOM behind the game's load/save rules. Parsing goes into a scratch document
// that replaces ours only on success, which is what keeps the previous content after a failed load.
#include "game/core/JsonConfig.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/core/QzMath.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonLimits.h"

namespace {

const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}

// Catalogues, step data and colour saves are a few hundred kilobytes at most.
constexpr std::size_t kMaxDocumentBytes = 1u << 20;

// A non-copying view of the name, usable for lookups only.
rapidjson::Value nameRef(const std::string& name) {
    return rapidjson::Value(rapidjson::StringRef(name.data(), name.size()));
}

}  // namespace

JsonConfig::JsonConfig() = default;

JsonConfig::JsonConfig(const std::string& name) { loadFile(name, false); }

JsonConfig::~JsonConfig() = default;

void JsonConfig::loadFile(const std::string& name, bool scrambled) {
    engine::FileUtils& files = engine::FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    std::string text;
    if (path.empty() || !files.readFileAt(path, text, kMaxDocumentBytes)) {
        engine::log("JSON: cannot read '%s'", name.c_str());
        return;
    }
    if (scrambled) QzMath::XORDecode(text, key);

    // Iterative, since the recursive parser runs out of stack on arrays nested some ten thousand
    // deep (a content update brings catalogues from the server). Default number conversion: the
    // full-precision one would read back every double exactly (the default one can be a unit in
    // the last place off, which a float never notices), but the system's RapidJSON 1.1.0 reads out
    // of bounds in it on numbers such as 0.(400 zeros)1.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (parsed.HasParseError()) {
        engine::log("JSON: cannot parse %s: %s (offset %zu)", path.c_str(),
                    rapidjson::GetParseError_En(parsed.GetParseError()), parsed.GetErrorOffset());
        return;
    }
    // Walking and writing a document recurse once per level, so one nested deeper than that is
    // refused like text that does not parse.
    if (const char* why = engine::jsonUnusable(parsed)) {
        engine::log("JSON: cannot load %s: it holds %s", path.c_str(), why);
        return;
    }
    doc_.Swap(parsed);
}

bool JsonConfig::has(const std::string& name) const {
    return doc_.IsObject() && doc_.FindMember(nameRef(name)) != doc_.MemberEnd();
}

const rapidjson::Value& JsonConfig::get(const std::string& name) const {
    if (!doc_.IsObject()) return nullValue();
    auto member = doc_.FindMember(nameRef(name));
    return member != doc_.MemberEnd() ? member->value : nullValue();
}

const rapidjson::Value& JsonConfig::get(const std::string& name, int index) const {
    const rapidjson::Value& array = get(name);
    if (!array.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= array.Size()) {
        return nullValue();
    }
    return array[static_cast<rapidjson::SizeType>(index)];
}

rapidjson::Value& JsonConfig::memberForWrite(const std::string& name) {
    if (!doc_.IsObject()) doc_.SetObject();
    auto member = doc_.FindMember(nameRef(name));
    if (member != doc_.MemberEnd()) return member->value;
    rapidjson::Document::AllocatorType& pool = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(name.data(), static_cast<rapidjson::SizeType>(name.size()), pool),
                   rapidjson::Value(), pool);
    return (doc_.MemberEnd() - 1)->value;
}

void JsonConfig::setKey(const std::string& name, int value) { memberForWrite(name).SetInt(value); }

void JsonConfig::setKey(const std::string& name, float value) {
    memberForWrite(name).SetDouble(static_cast<double>(value));
}

void JsonConfig::setKey(const std::string& name, const std::string& value) {
    rapidjson::Value& member = memberForWrite(name);
    member.SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), doc_.GetAllocator());
}

int JsonConfig::getKey(const char* name, int defaultValue) const {
    if (name == nullptr) return defaultValue;
    const rapidjson::Value& value = get(name);
    return value.IsInt() ? value.GetInt() : defaultValue;
}

bool JsonConfig::fileText(const std::string& path, bool scrambled, std::string& text) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer stops half-way on a NaN or infinity; writing that would replace a good file with
    // text that no longer parses, so the old file stays.
    if (!doc_.Accept(writer)) {
        engine::log("JSON: not saving %s: the document holds a number JSON cannot express", path.c_str());
        return false;
    }
    text.assign(buffer.GetString(), buffer.GetSize());
    if (scrambled) QzMath::XOREndcode(text, key);
    return true;
}

bool JsonConfig::saveFile(const std::string& path, bool scrambled) const {
    std::string text;
    return fileText(path, scrambled, text) && engine::FileUtils::instance().writeStringToFile(text, path);
}

void JsonConfig::saveFileInBackground(const std::string& path, bool scrambled,
                                      std::function<void(bool saved)> done) const {
    std::string text;
    const bool good = fileText(path, scrambled, text);
    engine::runInBackground(
        [good, text = std::move(text), path] {
            return good && engine::FileUtils::instance().writeStringToFile(text, path);
        },
        std::move(done));
}
