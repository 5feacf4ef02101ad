// qzcontent: writes the asset pack, or a content update as its server keeps it.
//   qzcontent [--server URL] PACK_DIR       the shipped pack; with a server, also the pack's update
//                                           manifest "data/project.manifest" naming that server
//   qzcontent --update [--server URL] DIR   the content update for that server (docs/update-manifest.md)
//   qzcontent --icons DIR                   the desktop icon at every hicolor size (DIR/hicolor/...)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "ContentVersions.h"
#include "Generators.h"
#include "content/common/Pack.h"
#include "content/desktop/AppIcon.h"
#include "content/update/ManifestWriter.h"
#include "content/update/UpdateBuilder.h"
#include "content/update/UpdateServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: qzcontent [--update | --icons] [--server URL] OUTPUT_DIR\n");
    return 2;
}

void writeFileList(content::Pack& pack) {
    std::string list;
    for (const std::string& name : pack.files()) list += name + "\n";
    pack.writeFile("pack.list", list);
}

}  // namespace

int main(int argc, char** argv) {
    bool update = false;
    bool icons = false;
    std::optional<std::string> serverUrl;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--update") {
            update = true;
        } else if (arg == "--icons") {
            icons = true;
        } else if (arg == "--server" && i + 1 < argc) {
            serverUrl = argv[++i];
        } else if (output.empty() && arg.rfind("--", 0) != 0) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (output.empty()) return usage();
    try {
        // Checked before anything is written, so a bad address fails the build at once.
        std::optional<content::UpdateServer> server;
        if (serverUrl) server.emplace(*serverUrl);
        if (icons) {
            std::filesystem::remove_all(output);
            std::printf("qzcontent: %zu icons in %s\n", content::writeAppIcons(output).size(),
                        output.c_str());
            return 0;
        }
        if (update) {
            content::writeUpdate(output, server ? &*server : nullptr);
            std::printf("qzcontent: content update %s in %s\n", content::kUpdateContentVersion,
                        output.c_str());
            return 0;
        }
        // A fresh folder each time, so nothing of an older generator survives in the pack.
        std::filesystem::remove_all(output);
        content::Pack pack(output, content::kShippedContentVersion);
        content::generatePack(pack);
        if (server) content::writeShippedManifest(pack, *server);
        writeFileList(pack);
        std::printf("qzcontent: %zu files in %s\n", pack.files().size(), pack.root().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzcontent: %s\n", e.what());
        return 1;
    }
    return 0;
}
