/*
 * Turns the pack's file list into manifest text: each name passes the filter, then its file is
 * read from disk for size and hash. One unreadable or oversized file aborts the whole manifest
 * with an exception. The shipped manifest goes back into the same pack, so it has to be written
 * after the assets; one added later would not be listed.
 */
#include "content/update/ManifestWriter.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "content/Generators.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"
#include "engine/update/Sha256.h"
#include "content/update/UpdateServer.h"

namespace content {

// Whole relative names are compared, so a "pack.list" inside a subfolder would still count as an
// asset.
bool isManifestAsset(const std::string& name) {
    return name != kUnlockListName && name != kShippedManifestName && name != "pack.list";
}

std::string manifestJson(const Pack& pack, const UpdateServer* server) {
    JsonArray assets;
    for (const std::string& name : pack.files()) {
        if (!isManifestAsset(name)) continue;
        std::uint64_t size = 0;
        std::string sha256;
        if (!engine::hashFile(pack.root() + name, size, sha256))
            throw std::runtime_error("manifest: cannot read " + pack.root() + name);
        // Guards the cast below: with a 32-bit unsigned, 4294967295 bytes still fit, while
        // 4294967296 would wrap to 0.
        if (size > UINT_MAX) throw std::runtime_error("manifest: " + name + " is too big for a pack");
        assets.add(JsonObject()
                       .set("name", name)
                       .set("size", static_cast<unsigned>(size))
                       .set("sha256", sha256)
                       .set("zip", false));
    }
    JsonObject root;
    root.set("version", pack.contentVersion());
    if (server) {
        root.set("packageUrl", server->packageUrl())
            .set("versionUrl", server->versionUrl())
            .set("manifestUrl", server->manifestUrl());
    }
    root.set("assets", assets);
    return root.text();
}

void writeShippedManifest(Pack& pack, const UpdateServer& server) {
    pack.writeJson(kShippedManifestName, manifestJson(pack, &server));
}

}  // namespace content
