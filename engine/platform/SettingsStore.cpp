// The settings store kept as a RapidJSON object. Members the engine does not know (other types
// written by an older version or by hand) are kept as they are and written back unchanged.
#include "engine/platform/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <mutex>

#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonLimits.h"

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

bool nestsDeeperThan(const rapidjson::Value& value, int levels) {
    if (!value.IsObject() && !value.IsArray()) return false;
    if (levels == 0) return true;
    if (value.IsArray()) {
        for (const rapidjson::Value& item : value.GetArray())
            if (nestsDeeperThan(item, levels - 1)) return true;
        return false;
    }
    for (const auto& member : value.GetObject())
        if (nestsDeeperThan(member.value, levels - 1)) return true;
    return false;
}

// The parser decodes an escaped lone surrogate ("\udc00") into three bytes that are not UTF-8;
// written back, they would make the next start refuse the whole file. Returns how many strings
// were repaired. Only called on values no deeper than kMaxJsonDepth.
int repairStrings(rapidjson::Value& value, rapidjson::Document::AllocatorType& pool) {
    if (value.IsString()) {
        std::string bytes(value.GetString(), value.GetStringLength());
        if (isUtf8(bytes)) return 0;
        std::string fixed = repairedUtf8(bytes);
        value.SetString(fixed.data(), static_cast<rapidjson::SizeType>(fixed.size()), pool);
        return 1;
    }
    int repaired = 0;
    if (value.IsArray()) {
        for (rapidjson::Value& item : value.GetArray()) repaired += repairStrings(item, pool);
    } else if (value.IsObject()) {
        for (auto& member : value.GetObject())
            repaired += repairStrings(member.name, pool) + repairStrings(member.value, pool);
    }
    return repaired;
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
            logWarning("SETTINGS: key is not valid UTF-8, not stored");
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

// The write queue, shared with the jobs on the background worker: the newest text waits here
// until a job takes it, so changes made while a write is queued go out together.
struct SettingsStore::Writes {
    std::mutex mutex;
    std::string path;
    std::string text;
    bool waiting = false;  // `text` has not been taken yet
    bool queued = false;   // a job that will take it is queued
    bool writing = false;  // a job has taken a text and is writing it
    bool failed = false;   // the last write failed

    // Background worker.
    bool writeWaiting() {
        std::string target, bytes;
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued = false;
            if (!waiting) return true;
            waiting = false;
            writing = true;
            target.swap(path);
            bytes.swap(text);
        }
        const FileUtils& files = FileUtils::instance();
        bool written = files.writeStringToFile(bytes, target);
        // The last good copy follows every good write, so a damaged file loses nothing since.
        if (written) files.writeStringToFile(bytes, target + ".bak");
        if (!written)
            logError(
                "SETTINGS: could not write %s; the values stay for this run and go out with the next change",
                target.c_str());
        std::lock_guard<std::mutex> lock(mutex);
        failed = !written;
        writing = false;
        return written;
    }
};


SettingsStore::SettingsStore() : values_(std::make_unique<Values>()), writes_(std::make_shared<Writes>()) {}

SettingsStore::~SettingsStore() { flush(); }

// False, with the reason, when the file at `path` cannot be used at all. Members nested too deep
// to walk are left out and broken strings repaired, each with a line; the rest is kept.
bool SettingsStore::loadFile(const std::string& path, std::string& why) {
    std::string text;
    if (!FileUtils::instance().readFileAt(path, text, kMaxSettingsBytes)) {
        why = "cannot be read";
        return false;
    }
    // Iterative, into pool memory: neither the parse nor freeing a document nested a hundred
    // thousand deep recurses.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                         text.size());
    if (parsed.HasParseError()) {
        why = std::string("is corrupt (") + rapidjson::GetParseError_En(parsed.GetParseError()) +
              " at offset " + std::to_string(parsed.GetErrorOffset()) + ")";
        return false;
    }
    if (!parsed.IsObject()) {
        why = "is not a JSON object";
        return false;
    }
    auto values = std::make_unique<Values>();
    int repaired = 0;
    for (auto& member : parsed.GetObject()) {
        if (nestsDeeperThan(member.value, kMaxJsonDepth - 1)) {
            logWarning("SETTINGS: %s: left out \"%.40s\", nested deeper than %d levels", path.c_str(),
                       member.name.GetString(), kMaxJsonDepth);
            continue;
        }
        repaired += repairStrings(member.name, parsed.GetAllocator()) +
                    repairStrings(member.value, parsed.GetAllocator());
        Json::AllocatorType& own = values->json.GetAllocator();
        values->json.AddMember(JsonValue(member.name, own), JsonValue(member.value, own), own);
    }
    if (repaired > 0)
        logWarning("SETTINGS: %s: %d string(s) held characters that are not UTF-8, replaced by U+FFFD",
                   path.c_str(), repaired);
    values_ = std::move(values);
    return true;
}

bool SettingsStore::open(const std::string& path) {
    flush();
    path_ = path;
    opened_ = true;
    values_ = std::make_unique<Values>();

    const FileUtils& files = FileUtils::instance();
    const std::string lastGood = path + ".bak";
    const bool mainThere = files.isFileExist(path), copyThere = files.isFileExist(lastGood);
    std::string why = "is not there", copyWhy = "is not there";
    if (mainThere && loadFile(path, why)) return true;
    if (copyThere && loadFile(lastGood, copyWhy)) {
        logWarning("SETTINGS: %s %s, using its last good copy", path.c_str(), why.c_str());
        save();  // puts a good file back in its place for the host
        return true;
    }
    if (!mainThere && !copyThere) {
        logDebug("SETTINGS: no settings at %s yet, starting with empty settings", path.c_str());
    } else {
        logWarning("SETTINGS: %s %s and its last good copy %s, starting with empty settings", path.c_str(),
                   why.c_str(), copyWhy.c_str());
    }
    return false;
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
        logWarning("SETTINGS: value of '%s' is not valid UTF-8, not stored", key.c_str());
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

bool SettingsStore::save() {
    QZ_ASSERT(opened_, "SettingsStore changed before open()");
    JsonBuffer buffer;
    // Every string was checked on the way in (set* and the loading), so the writer needs no
    // validation of its own. Indented, which stays small: no member nests deeper than 64 levels.
    rapidjson::PrettyWriter<JsonBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // The writer stops half-way on an infinity, which a file may hold (the parser reads -9e308 as
    // one, and members of other types are kept); the text so far would be a corrupt file in place
    // of a good one.
    if (!values_->json.Accept(writer)) {
        logWarning("SETTINGS: not saving %s: it holds a number JSON cannot express", path_.c_str());
        return false;
    }
    buffer.Put('\n');
    std::lock_guard<std::mutex> lock(writes_->mutex);
    writes_->path = path_;
    writes_->text.assign(buffer.GetString(), buffer.GetSize());
    writes_->waiting = true;
    if (!writes_->queued) {
        writes_->queued = true;
        runInBackground([writes = writes_] { return writes->writeWaiting(); }, nullptr);
    }
    return !writes_->failed;
}

bool SettingsStore::flush() {
    {
        std::lock_guard<std::mutex> lock(writes_->mutex);
        if (!writes_->waiting && !writes_->queued && !writes_->writing) return !writes_->failed;
    }
    waitForBackgroundWork();
    std::lock_guard<std::mutex> lock(writes_->mutex);
    return !writes_->failed;
}

}  // namespace engine
