// Reading, writing and comparing content-update manifests (JSON, see docs/update-manifest.md).
#include "engine/update/UpdateManifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <set>

namespace engine {
namespace {

using rapidjson::Value;

// parseUpdateManifest checks from the outside in: JSON syntax, top-level strings, version, then
// each asset through readAsset, and the first fault ends it with a message in error. On failure
// the output may be partly filled, so callers must go by the return value. versionParts serves
// both the validity test and the comparison of versions. Asset names are not judged during
// parsing; StorageArea applies isSafeAssetName when it maps a name, so an unsafe name fails one
// asset and not the whole manifest. readString treats a missing optional key as success and leaves
// its output unchanged.
bool readString(const Value& object, const char* key, bool required, std::string& out, std::string& error) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->value.IsString()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    // The explicit length keeps a zero byte inside the string, which isSafeAssetName then refuses
    // in a name; reading it as a C string would cut the name there.
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

bool isLowerHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool readAsset(const Value& entry, std::size_t index, UpdateAsset& asset, std::string& error) {
    std::string where = "asset " + std::to_string(index) + ": ";
    if (!entry.IsObject()) {
        error = where + "not an object";
        return false;
    }
    if (!readString(entry, "name", true, asset.name, error) ||
        !readString(entry, "sha256", true, asset.sha256, error)) {
        error = where + error;
        return false;
    }
    // Hashes are later compared as plain strings, so just one spelling is accepted.
    if (asset.sha256.size() != 64 || !isLowerHex(asset.sha256)) {
        error = where + "\"sha256\" is not 64 lower-case hex digits";
        return false;
    }
    auto size = entry.FindMember("size");
    // A negative number, a fraction, 12.0 or a number too large for 64 bits fails this test.
    if (size == entry.MemberEnd() || !size->value.IsUint64()) {
        error = where + "\"size\" is missing or not a whole number";
        return false;
    }
    asset.size = size->value.GetUint64();
    auto zip = entry.FindMember("zip");
    if (zip != entry.MemberEnd()) {
        if (!zip->value.IsBool()) {
            error = where + "\"zip\" is not true or false";
            return false;
        }
        asset.zip = zip->value.GetBool();
    }
    return true;
}

// Splits a valid version into its numbers; empty when it is not one.
std::vector<unsigned long> versionParts(const std::string& version) {
    std::vector<unsigned long> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = version.find('.', start);
        std::string part = version.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part comes from an empty text, from two dots in a row as in 1..2, or from a dot
        // at either end. The limit of nine digits keeps the value at 999999999 or less, which fits
        // an unsigned long of 32 bits, so std::stoul cannot overflow.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        parts.push_back(std::stoul(part));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

// The result points into assets and is valid only until that vector changes.
const UpdateAsset* UpdateManifest::find(const std::string& name) const {
    for (const UpdateAsset& asset : assets)
        if (asset.name == name) return &asset;
    return nullptr;
}

bool isValidVersion(const std::string& version) { return !versionParts(version).empty(); }

int compareVersions(const std::string& a, const std::string& b) {
    std::vector<unsigned long> left = versionParts(a), right = versionParts(b);
    // Missing parts count as 0, so 1.2 equals 1.2.0, and parts compare as numbers, so 1.10 is
    // newer than 1.9. An invalid version has no parts and ranks as 0.
    for (std::size_t i = 0; i < left.size() || i < right.size(); ++i) {
        unsigned long l = i < left.size() ? left[i] : 0, r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.rfind(".update/", 0) == 0)
        return false;
    // The cast matters where char is signed: the bytes of UTF-8 letters outside ASCII are negative
    // there and would be refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part means a double or trailing slash, as in a//b or a/.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

bool parseUpdateManifest(const std::string& text, UpdateManifest& out, std::string& error) {
    out = UpdateManifest{};
    rapidjson::Document doc;
    // Iterative: the text comes from the server, and the recursive parser runs out of stack on
    // arrays nested some ten thousand deep.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = std::string("JSON error at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    if (!readString(doc, "version", true, out.version, error) ||
        !readString(doc, "packageUrl", false, out.packageUrl, error) ||
        !readString(doc, "versionUrl", false, out.versionUrl, error) ||
        !readString(doc, "manifestUrl", false, out.manifestUrl, error))
        return false;
    if (!isValidVersion(out.version)) {
        error = "\"" + out.version + "\" is not a dotted version";
        return false;
    }
    auto assets = doc.FindMember("assets");
    if (assets == doc.MemberEnd()) return true;
    if (!assets->value.IsArray()) {
        error = "\"assets\" is not an array";
        return false;
    }
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < assets->value.Size(); ++i) {
        UpdateAsset asset;
        if (!readAsset(assets->value[i], i, asset, error)) return false;
        // Two entries with one name would share a target path, and find would return the first
        // alone.
        if (!seen.insert(asset.name).second) {
            error = "asset \"" + asset.name + "\" is listed twice";
            return false;
        }
        out.assets.push_back(std::move(asset));
    }
    return true;
}

}  // namespace engine
