// Update manifests and version files (engine/update): any text is a manifest or is refused with a
// reason, and a manifest that is accepted holds only what the update may act on.
#pragma once

#include <string>

#include "engine/update/UpdateManifest.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::string feedManifest(const std::string& bytes) {
    FuzzEnvironment::instance();
    engine::UpdateManifest manifest;
    std::string error;
    if (!engine::parseUpdateManifest(bytes, manifest, error)) {
        return error.empty() ? "refused without a reason" : std::string();
    }
    if (!engine::isValidVersion(manifest.version)) return "accepted version '" + manifest.version + "'";
    if (engine::compareVersions(manifest.version, manifest.version) != 0) return "a version differs from itself";
    for (const engine::UpdateAsset& asset : manifest.assets) {
        if (asset.sha256.size() != 64) return "asset '" + asset.name + "' has a short digest";
        if (manifest.find(asset.name) != &asset) return "asset '" + asset.name + "' is not found by name";
    }
    return {};
}

}  // namespace qzfuzz
