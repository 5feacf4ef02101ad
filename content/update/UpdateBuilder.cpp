#include "content/update/UpdateBuilder.h"

#include <filesystem>

#include "content/ContentVersions.h"
#include "content/Generators.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"
#include "content/update/ManifestWriter.h"
#include "content/update/UpdateServer.h"

namespace content {

void writeUpdate(const std::string& directory, const UpdateServer* server) {
    Pack top(directory, kUpdateContentVersion);
    const std::string files = top.root() + "files/";
    std::filesystem::remove_all(files);  // nothing of an earlier update may linger among the assets
    Pack content(files, kUpdateContentVersion);
    generatePack(content);
    // Not an asset (see ManifestWriter.h), so not served either.
    std::filesystem::remove(files + kUnlockListName);
    top.writeJson("project.manifest", manifestJson(content, server));
    // Last, so a server refreshed in place never announces a version whose manifest is not there.
    top.writeJson("version.json", JsonObject().set("version", kUpdateContentVersion).text());
}

}  // namespace content
