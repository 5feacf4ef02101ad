// The settings store kept as a RapidJSON object. Members the engine does not know (other types
// written by an older version or by hand) are kept as they are and written back unchanged.
#include "engine/platform/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The CRT allocator gives memory back when a value is replaced; the default pool allocator would
// grow with every change for as long as the process lives.
using Json = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::CrtAllocator>;
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, rapidjson::CrtAllocator>;
using JsonBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, rapidjson::CrtAllocator>;

// A few hundred bytes in practice; anything near this is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

JsonValue nameRef(const std::string& key) { return JsonValue(rapidjson::StringRef(key.data(), key.size())); }

// The host parses the file as UTF-8; a string that is not would make the whole file unreadable.
bool isUtf8(const std::string& text) {
    JsonBuffer buffer;
    rapidjson::Writer<JsonBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        check(buffer);
    return check.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

struct SettingsStore::Values {
    Values() { json.SetObject(); }

    const JsonValue* find(const std::string& key) const {
        auto member = json.FindMember(nameRef(key));
        return member == json.MemberEnd() ? nullptr : &member->value;
    }

    bool set(const std::string& key, JsonValue value) {
        if (!isUtf8(key)) {
            log("SETTINGS: key is not valid UTF-8, not stored");
            return false;
        }
        auto member = json.FindMember(nameRef(key));
        if (member != json.MemberEnd()) {
            member->value = value;  // moves
        } else {
            JsonValue name(key.data(), static_cast<rapidjson::SizeType>(key.size()), json.GetAllocator());
            json.AddMember(name, value, json.GetAllocator());
        }
        return true;
    }

    Json json;
};

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    if (!store.opened_) store.open(FileUtils::instance().writablePath() + "settings.json");
    return store;
}

SettingsStore::SettingsStore() : values_(std::make_unique<Values>()) {}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const std::string& path) {
    path_ = path;
    opened_ = true;
    values_ = std::make_unique<Values>();

    std::string text;
    if (!FileUtils::instance().readFileAt(path, text, kMaxSettingsBytes)) {
        log("SETTINGS: cannot read %s, starting with empty settings", path.c_str());
        return false;
    }
    Json parsed;
    parsed.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (parsed.HasParseError()) {
        log("SETTINGS: %s is corrupt (%s at offset %zu), starting with empty settings", path.c_str(),
            rapidjson::GetParseError_En(parsed.GetParseError()), parsed.GetErrorOffset());
        return false;
    }
    if (!parsed.IsObject()) {
        log("SETTINGS: %s is not a JSON object, starting with empty settings", path.c_str());
        return false;
    }
    values_->json.Swap(parsed);
    return true;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const JsonValue* value = values_->find(key);
    return value && value->IsBool() ? value->GetBool() : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const JsonValue* value = values_->find(key);
    return value && value->IsInt() ? value->GetInt() : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const JsonValue* value = values_->find(key);
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                      : defaultValue;
}

bool SettingsStore::has(const std::string& key) const { return values_->find(key) != nullptr; }

bool SettingsStore::setBool(const std::string& key, bool value) {
    return values_->set(key, JsonValue(value)) && save();
}

bool SettingsStore::setInt(const std::string& key, int value) {
    return values_->set(key, JsonValue(value)) && save();
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
    if (!isUtf8(value)) {
        log("SETTINGS: value of '%s' is not valid UTF-8, not stored", key.c_str());
        return false;
    }
    JsonValue text(value.data(), static_cast<rapidjson::SizeType>(value.size()),
                   values_->json.GetAllocator());
    return values_->set(key, std::move(text)) && save();
}

bool SettingsStore::remove(const std::string& key) {
    // A hand-edited file may hold a key twice; removing it must leave none behind.
    bool removed = false;
    while (values_->json.EraseMember(nameRef(key))) removed = true;
    return !removed || save();
}

bool SettingsStore::save() const {
    QZ_ASSERT(opened_, "SettingsStore changed before open()");
    JsonBuffer buffer;
    // Every string was checked on the way in (set* and the validating parse), so the writer needs
    // no validation of its own.
    rapidjson::PrettyWriter<JsonBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // The writer stops half-way on an infinity, which a file may hold (the parser reads -9e308 as
    // one, and members of other types are kept); the text so far would be a corrupt file in place
    // of a good one.
    if (!values_->json.Accept(writer)) {
        log("SETTINGS: not saving %s: it holds a number JSON cannot express", path_.c_str());
        return false;
    }
    buffer.Put('\n');
    return FileUtils::instance().writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), path_);
}

}  // namespace engine
