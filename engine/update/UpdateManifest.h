// The content-update manifest: which content version a device has or a server offers, where the
// server's version file and manifest live, and every asset of that version (relative name, size,
// SHA-256, whether it is a zip archive to unpack). The format is described in docs/update-manifest.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The largest manifest read, from the server or from disk.
constexpr std::uint64_t kMaxManifestBytes = 16u << 20;

struct UpdateAsset {
    std::string name;  // relative to the storage path, as listed (checked only when installed)
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits
    bool zip = false;    // unpacked next to itself after download
};

struct UpdateManifest {
    std::string version;
    std::string packageUrl;   // asset URL = packageUrl + escaped name
    std::string versionUrl;   // small file with the newest version; may be empty
    std::string manifestUrl;  // the newest manifest
    std::vector<UpdateAsset> assets;

    const UpdateAsset* find(const std::string& name) const;
};

// Parses a manifest or a version file (a version file needs only "version"; assets are optional).
// False, with the reason in `error`, when the text is not a manifest of ours.
bool parseUpdateManifest(const std::string& text, UpdateManifest& out, std::string& error);

// Dotted numbers ("1.10" > "1.9", "1.2" == "1.2.0"). Both must be valid versions.
int compareVersions(const std::string& a, const std::string& b);
bool isValidVersion(const std::string& version);

// A name that may be written under the storage path: relative, '/'-separated, no empty, "." or
// ".." part, no backslash or control character, and not inside the manager's own ".update/" folder.
bool isSafeAssetName(const std::string& name);

}  // namespace engine
