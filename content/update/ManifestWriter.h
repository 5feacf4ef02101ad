// Update manifests of a pack (format: docs/update-manifest.md). A manifest lists every asset of
// the pack's content version with its size and SHA-256, and the server addresses of the newer ones.
// It leaves out the files that are not content: the unlock list, which becomes the child's own
// file under the storage path once something is unlocked (an update listing it would put the
// shipped one back over the child's unlocks), the generator's file list, and the manifest itself.
#pragma once

#include <string>

namespace content {

class Pack;
class UpdateServer;

constexpr const char* kShippedManifestName = "data/project.manifest";

bool isManifestAsset(const std::string& name);

// The manifest of everything the pack holds so far, naming the server's addresses when there is one.
std::string manifestJson(const Pack& pack, const UpdateServer* server);

// Writes the pack's own manifest, "data/project.manifest", which the game's update starts from.
void writeShippedManifest(Pack& pack, const UpdateServer& server);

}  // namespace content
