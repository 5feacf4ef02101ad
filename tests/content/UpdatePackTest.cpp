// The content update's side of the pack: the shipped update manifest "data/project.manifest" (there
// only when the build names an update server, read the way the game's update manager reads it),
// the manifest writer and the server address it takes, and the content update the build writes
// (version file, manifest and files as a server keeps them), which adds exactly the new pictures and
// the changed catalogue to the shipped content.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentVersions.h"
#include "content/Generators.h"
#include "content/common/Pack.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/update/Sha256.h"
#include "engine/update/UpdateManager.h"
#include "engine/update/UpdateManifest.h"
#include "game/core/JsonConfig.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"
#include "content/update/ManifestWriter.h"
#include "content/update/UpdateServer.h"

namespace {

namespace fs = std::filesystem;

// Both folders end in a slash because file names are appended to them as they are.
const std::string kPack = std::string(QZ_PACK_DIR) + "/";
const std::string kUpdate = std::string(QZ_UPDATE_DIR) + "/";
// May be empty: the build then names no update server, and the tests below expect empty addresses
// or no shipped manifest.
const std::string kServer = QZ_UPDATE_SERVER;

// The failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller therefore goes on with whatever the parser left in the manifest. The parser is
// called without its namespace and is found through its engine::UpdateManifest argument.
engine::UpdateManifest parsed(const std::string& path) {
    engine::UpdateManifest manifest;
    std::string error;
    EXPECT_TRUE(parseUpdateManifest(qztest::readRaw(path), manifest, error)) << path << ": " << error;
    return manifest;
}

// Name -> SHA-256 of every asset, after checking each against the file under `root`.
std::map<std::string, std::string> checkedAssets(const engine::UpdateManifest& manifest,
                                                 const std::string& root) {
    std::map<std::string, std::string> out;
    for (const engine::UpdateAsset& asset : manifest.assets) {
        std::uint64_t size = 0;
        std::string sha256;
        // Root and name are joined without a separator, so the root must end in a slash. A name
        // listed without a file behind it fails here, which leaves the callers to look only for
        // files that are not listed.
        EXPECT_TRUE(engine::hashFile(root + asset.name, size, sha256)) << asset.name;
        EXPECT_EQ(size, asset.size) << asset.name;
        EXPECT_EQ(sha256, asset.sha256) << asset.name;
        EXPECT_FALSE(asset.zip) << asset.name;
        out[asset.name] = asset.sha256;
    }
    return out;
}

void expectAddresses(const engine::UpdateManifest& manifest, const std::string& server) {
    if (server.empty()) {
        // The three addresses are joined so that one comparison proves all of them empty.
        EXPECT_EQ(manifest.versionUrl + manifest.manifestUrl + manifest.packageUrl, "");
        return;
    }
    // Built only after the empty case has returned, because the constructor throws on an empty
    // address.
    const content::UpdateServer named(server);
    EXPECT_EQ(manifest.versionUrl, named.versionUrl());
    EXPECT_EQ(manifest.manifestUrl, named.manifestUrl());
    EXPECT_EQ(manifest.packageUrl, named.packageUrl());
}

std::set<std::string> filesUnder(const std::string& root) {
    std::set<std::string> out;
    // Names are made relative to the root and written with forward slashes, so they compare
    // directly with the names in a manifest. Folders themselves are left out.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), root).generic_string());
    return out;
}

TEST(ShippedManifest, IsInThePackOnlyWhenTheBuildNamesAnUpdateServer) {
    qztest::TempDir writable;
    qztest::EngineSandbox sandbox;  // gone before the folder
    engine::FileUtils& files = engine::FileUtils::instance();
    // Both roots are set before the manager is created, because it is given the manifest only by
    // its name relative to the pack.
    files.setAssetsRoot(kPack);
    files.setWritablePath(writable.path());
    // Created as the game creates it, so the check sees the pack as the game does.
    engine::setLogToStderr(false);
    engine::RefPtr<engine::UpdateManager> manager(
        engine::UpdateManager::create(content::kShippedManifestName, writable.path() + "update"));
    engine::AutoreleasePool::instance().drain();  // the RefPtr is the one owner now
    engine::setLogToStderr(true);

    const std::string shipped = kPack + content::kShippedManifestName;
    if (kServer.empty()) {
        EXPECT_FALSE(fs::exists(shipped));
        EXPECT_FALSE(manager->isLocalManifestLoaded()) << "the game skips the update";
        return;
    }
    ASSERT_TRUE(manager->isLocalManifestLoaded());
    const engine::UpdateManifest manifest = parsed(shipped);
    EXPECT_EQ(manifest.version, content::kShippedContentVersion);
    expectAddresses(manifest, kServer);
    // The expected names come from the files on disk, not from the manifest, so the comparison of
    // the two sets shows a content file left out as well as a name that should not be listed.
    std::set<std::string> expected;
    for (const std::string& name : filesUnder(kPack)) {
        if (content::isManifestAsset(name)) expected.insert(name);
    }
    std::set<std::string> listed;
    for (const auto& [name, sha256] : checkedAssets(manifest, kPack)) listed.insert(name);
    EXPECT_EQ(listed, expected) << "every content file, so an update fetches only what changed";
}

TEST(ManifestWriter, ListsEveryContentFileWithItsSizeAndHashButNotTheChildsOwnFiles) {
    qztest::TempDir dir;
    content::Pack pack(dir.path(), "2.3");
    pack.writeFile("data/follow.json", "abc");
    // The length is given because the bytes contain a zero: built from the bare literal, the
    // string would end after 4 bytes instead of 7, and the size check below would not cover binary
    // content.
    pack.writeFile("boss/spine1.png", std::string("\x89PNG\0\r\n", 7));
    pack.writeFile(content::kUnlockListName, "{}");
    pack.writeFile("pack.list", "data/follow.json\n");
    content::writeShippedManifest(pack, content::UpdateServer("http://127.0.0.1:8123/qz"));

    const engine::UpdateManifest manifest = parsed(dir.file(content::kShippedManifestName));
    EXPECT_EQ(manifest.version, "2.3");
    // The server was given without a closing slash, and one is put in before each file name.
    EXPECT_EQ(manifest.versionUrl, "http://127.0.0.1:8123/qz/version.json");
    EXPECT_EQ(manifest.manifestUrl, "http://127.0.0.1:8123/qz/project.manifest");
    EXPECT_EQ(manifest.packageUrl, "http://127.0.0.1:8123/qz/files/");
    const std::map<std::string, std::string> assets = checkedAssets(manifest, dir.path());
    ASSERT_EQ(assets.size(), 2u) << "not the unlock list, the file list or the manifest itself";
    // The well-known SHA-256 of the three bytes "abc", so the hash is also held against a value
    // that hashFile did not compute.
    EXPECT_EQ(assets.at("data/follow.json"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Entries stand in the order the files were written, not by name: index 1 is boss/spine1.png,
    // although it sorts before data/follow.json.
    EXPECT_EQ(manifest.assets[1].size, 7u);

    // Without a server the manifest names no addresses, and still leaves itself out.
    engine::UpdateManifest bare;
    std::string error;
    ASSERT_TRUE(parseUpdateManifest(content::manifestJson(pack, nullptr), bare, error)) << error;
    expectAddresses(bare, "");
    EXPECT_EQ(bare.assets.size(), 2u);
}

TEST(UpdateServer, TakesOnlyAddressesTheUpdateManagerCanFetchFrom) {
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/"},
        {"https://content.example.org/qzdraw/", "https://content.example.org/qzdraw/"},
    };
    for (const auto& [given, base] : accepted) EXPECT_EQ(content::UpdateServer(given).baseUrl(), base);
    // Refused are a missing or foreign scheme, a missing host, blanks and line breaks, and a query
    // or fragment. File names are appended to the base, so after "?v=1" the name version.json
    // would become part of the query instead of the path.
    for (const char* refused : {"", "127.0.0.1:8123", "ftp://example.org/", "file:///tmp/update", "http://",
                                "http:///update", "http://example.org/a b", "http://example.org/\n",
                                "http://example.org/?v=1", "http://example.org/#x"}) {
        // The braces matter: with parentheses this statement would declare a new variable called
        // refused instead of constructing a server from the address.
        EXPECT_THROW(content::UpdateServer{refused}, std::invalid_argument) << refused;
    }
}

TEST(ContentUpdate, AddsTheNewPictureAndTheChangedCatalogueToTheShippedContent) {
    // The version file goes through the same parser as the full manifest.
    const engine::UpdateManifest version = parsed(kUpdate + "version.json");
    EXPECT_EQ(version.version, content::kUpdateContentVersion);
    EXPECT_GT(engine::compareVersions(version.version, content::kShippedContentVersion), 0);

    const engine::UpdateManifest manifest = parsed(kUpdate + "project.manifest");
    EXPECT_EQ(manifest.version, version.version);
    // The update is checked whether or not the build names a server; without one its addresses
    // must be empty.
    expectAddresses(manifest, kServer);
    const std::string files = kUpdate + "files/";
    const std::map<std::string, std::string> assets = checkedAssets(manifest, files);
    std::set<std::string> listed;
    for (const auto& [name, sha256] : assets) listed.insert(name);
    EXPECT_EQ(listed, filesUnder(files)) << "the server holds what the manifest lists, nothing else";

    JsonConfig shippedCatalogue, updatedCatalogue;
    shippedCatalogue.loadFile(kPack + "data/follow.json", true);
    updatedCatalogue.loadFile(files + "data/follow.json", true);
    // These references point into the two catalogues, which must stay alive and unchanged while
    // they are used.
    const rapidjson::Value& before = shippedCatalogue.get("anims");
    const rapidjson::Value& after = updatedCatalogue.get("anims");
    ASSERT_TRUE(before.IsArray() && after.IsArray());
    // A picture's number is its index plus one, so entries may be filled in or appended but not
    // removed.
    ASSERT_GE(after.Size(), before.Size());
    // The update brings the pictures whose numbers the shipped catalogue keeps reserved (type 0) or
    // appends, today only the bus; every other picture keeps its number and entry.
    std::vector<int> brought;
    for (rapidjson::SizeType i = 0; i < after.Size(); ++i) {
        // The size is tested first so that an appended entry never reads past the end of the
        // shipped list. Picture 11 is index 10: type 0 before and another type after puts 11 into
        // brought. An entry still of type 0 in both lists counts as neither kept nor brought.
        const bool reserved = i < before.Size() && before[i]["type"].GetInt() == 0;
        if (i < before.Size() && !reserved) {
            EXPECT_EQ(after[i], before[i]) << "picture " << i + 1 << " keeps its number and entry";
        } else if (after[i]["type"].GetInt() != 0) {
            brought.push_back(static_cast<int>(i) + 1);
        }
    }
    // Has to stop the test on a mismatch, since front() is called on this list further down and an
    // empty one has no first element.
    ASSERT_EQ(brought, std::vector<int>{11}) << "the bus";

    // What a device with the shipped pack downloads: the assets that are new or differ.
    std::set<std::string> fetched;
    for (const auto& [name, sha256] : assets) {
        std::uint64_t size = 0;
        std::string shipped;
        // A file that cannot be hashed in the shipped pack counts as new, and one with another
        // hash as changed; equal hashes mean nothing to download.
        if (!engine::hashFile(kPack + name, size, shipped) || shipped != sha256) fetched.insert(name);
    }
    const std::string added = "spine" + std::to_string(brought.front());
    // For picture 11 this makes 11 files: the catalogue, the music, two skin files and the seven
    // boss files added below. Any other shipped file that differs in the update would show up as
    // an extra name.
    std::set<std::string> expected = {"data/follow.json", "music/" + added + ".mp3",
                                      "spine_skin/skin_" + added + ".json",
                                      "spine_skin/skin_" + added + ".csb"};
    for (const char* suffix :
         {".png", ".atlas", ".json", "_atlas.json", "_small.png", "_small.atlas", "_small.json"})
        expected.insert("boss/" + added + suffix);
    EXPECT_EQ(fetched, expected);
    // The opposite direction: the fetched set is built from the update's own list, so it cannot
    // show a shipped file that the update no longer lists.
    for (const std::string& name : filesUnder(kPack)) {
        if (!content::isManifestAsset(name)) continue;
        EXPECT_EQ(assets.count(name), 1u) << name << " is dropped";
    }
}

}  // namespace
