// The update manager against a real HTTP server of the test's own on 127.0.0.1: checking,
// installing, refusing hostile names and archives, failing safely on bad bytes, resuming after an
// interruption, and cancelling on release. Events are only ever seen while the test steps frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/update/Sha256.h"
#include "engine/update/UpdateEventListener.h"
#include "engine/update/UpdateManager.h"
#include "tools/fileserver/FileServer.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::UpdateEvent;
using Code = UpdateEvent::Code;
using TestHttpServer = qztools::FileServer;

// Hashes the bytes in a single pass. manifestJsonAt uses it for assets that set no listedHash, so
// by default the manifest agrees with the bytes served.
std::string sha256Of(const std::string& bytes) {
    engine::Sha256 hasher;
    hasher.add(bytes.data(), bytes.size());
    return hasher.finishHex();
}

// A zip archive in memory, entries stored as given (names unchecked, as a hostile server might).
// Entries named in `links` are marked as symbolic links (their bytes are the link's target).
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::vector<std::string>& links = {}) {
    // The archive is built in a growable libzip buffer source, so nothing touches the disk.
    // Results are not checked: a failing libzip call shows up only as a broken archive in the test
    // that uses it.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_open_from_source hands the source to the archive, and zip_close drops that reference.
    // The extra one taken here keeps the buffer readable afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so `entries` has to outlive that call, which it does as the caller's
        // argument.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: S_IFLNK | 0777
        // is 0xA1FF, stored as 0xA1FF0000. The entry's bytes are then read as the link's target.
        if (std::find(links.begin(), links.end(), name) != links.end())
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // Compression and writing happen here, not in zip_file_add, so the buffer has no finished
    // archive before this call.
    zip_close(archive);
    std::string out;
    zip_source_open(buffer);
    // Seeking to the end and asking for the position gives the archive's size. The position must
    // go back to the start before reading, or the read would return nothing.
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    // Gives back the reference taken by zip_source_keep, which frees the buffer.
    zip_source_free(buffer);
    return out;
}

// Damages the compressed data of the archive's last entry (its name and sizes stay valid), as a
// broken deflate stream after good entries.
std::string damageLastEntry(std::string zip) {
    // The last local header belongs to the last entry, and the first central header marks where
    // entry data ends. Both are found by their signature bytes, so the search relies on those four
    // bytes not turning up by chance inside compressed data.
    std::size_t local = zip.rfind("PK\x03\x04");
    std::size_t central = zip.find("PK\x01\x02");
    // Reads a little-endian 16-bit field. The casts matter where char is signed: a byte such as
    // 0x80 would otherwise turn negative and spoil the sum.
    auto u16 = [&](std::size_t at) { return (unsigned char)zip[at] | ((unsigned char)zip[at + 1] << 8); };
    // A local header has 30 fixed bytes, with the name length at offset 26 and the extra field
    // length at 28; both variable parts come before the data. For "second.bin" with no extra field
    // the data starts at local + 30 + 10.
    std::size_t data = local + 30 + u16(local + 26) + u16(local + 28);
    // Flips bits in at most 38 bytes, from the third byte of the data on. The bound at `central`
    // leaves the directory intact, so the archive still opens and lists its entries, and the
    // damage appears only when the last one is unpacked.
    for (std::size_t i = data + 2; i < central && i < data + 40; ++i)
        zip[i] = static_cast<char>(zip[i] ^ 0x5a);
    return zip;
}

// One manifest entry together with the bytes behind it. The listed size is taken from `bytes` even
// when `listedHash` is set, so a false hash can be tested with a correct size. Names and bytes go
// into files and JSON as given.
struct Asset {
    Asset(std::string name, std::string bytes, bool zip = false, std::string listedHash = {})
        : name(std::move(name)), bytes(std::move(bytes)), zip(zip), listedHash(std::move(listedHash)) {}
    std::string name;
    std::string bytes;
    // Only sets the flag in the manifest; the bytes must already be an archive, for instance from
    // makeZip.
    bool zip;
    std::string listedHash;  // when set, the manifest claims this hash instead of the real one
};

// Gives each test a temporary tree with three parts: assets/ for what shipped, writable/update/
// for what is installed, and server/ for what is offered. A test usually starts a server, calls
// ship and serve with its port, sets `options`, calls makeManager, and then waits with runUntil
// before looking at `events` and the disk. The server comes first because its port is written into
// the manifests.
class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // Captured lines can be read back with capturedLogLines, which the test for the game's own
        // files relies on.
        engine::setLogCapture(true);
        files.setAssetsRoot(tmp.file("assets"));
        files.setWritablePath(tmp.file("writable"));
        storage = tmp.file("writable/update/");
        // Storage is the one search path set, so an installed file is found before the shipped
        // one. Names absent there are expected to resolve to the assets root.
        files.setSearchPaths({storage});
        // Both limits are shorter than the ten seconds runUntil waits, so a hanging connection or
        // transfer can become an error event before the test gives up. A test that assigns
        // `options = {}` loses these values.
        options.timeouts.connectMs = 2000;
        options.timeouts.stallSeconds = 5;
    }
    // The manager and listener go while the engine still exists: the fixture's members, the
    // sandbox among them, are destroyed only after TearDown. Calling dropManager again after a
    // test has done so is harmless because it clears both pointers.
    void TearDown() override {
        dropManager();
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    std::string manifestJson(const std::string& version, const std::vector<Asset>& assets, int port) const {
        return manifestJsonAt(version, assets, "http://127.0.0.1:" + std::to_string(port) + "/");
    }
    // `base` must end in a slash, since paths are appended directly. Strings are inserted without
    // JSON escaping, so names, versions and addresses must not contain quotes or backslashes.
    std::string manifestJsonAt(const std::string& version, const std::vector<Asset>& assets,
                               const std::string& base) const {
        // The "assets/" prefix has to match the folder serveAt fills under server/, or the listed
        // assets would not be found.
        std::string json = R"({"version":")" + version + R"(","packageUrl":")" + base + R"(assets/",)" +
                           R"("versionUrl":")" + base + R"(version.json","manifestUrl":")" + base +
                           R"(project.manifest","assets":[)";
        for (std::size_t i = 0; i < assets.size(); ++i) {
            const Asset& a = assets[i];
            // The comma goes before every entry but the first, so an empty list still gives valid
            // JSON.
            json += std::string(i ? "," : "") + R"({"name":")" + a.name + R"(","size":)" +
                    std::to_string(a.bytes.size()) + R"(,"sha256":")" +
                    (a.listedHash.empty() ? sha256Of(a.bytes) : a.listedHash) + R"(","zip":)" +
                    (a.zip ? "true" : "false") + "}";
        }
        return json + "]}";
    }
    // Creates the parent folders first, so a test can name a nested path in a folder that does not
    // exist yet. An existing file at the path is meant to be replaced, as tests do to change what
    // is served.
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        qztest::writeRaw(path, bytes);
    }
    // The version shipped with the application: its manifest and files among the assets.
    void ship(const std::string& version, const std::vector<Asset>& assets, int port) {
        // The port becomes part of the shipped manifest, and with it the server the manager will
        // ask. An empty asset list is valid and ships just the manifest.
        put(tmp.file("assets/data/project.manifest"), manifestJson(version, assets, port));
        for (const Asset& a : assets) put(tmp.file("assets/" + a.name), a.bytes);
    }
    // The version the server offers (whose addresses may name another server).
    void serve(const std::string& version, const std::vector<Asset>& assets, int port) {
        serveAt(version, assets, "http://127.0.0.1:" + std::to_string(port) + "/");
    }
    // Writes the manifest and version.json with the same version, so the check and the update
    // agree on what is offered. Files from an earlier call stay in place unless they are
    // overwritten.
    void serveAt(const std::string& version, const std::vector<Asset>& assets, const std::string& base) {
        std::string manifest = manifestJsonAt(version, assets, base);
        put(tmp.file("server/project.manifest"), manifest);
        put(tmp.file("server/version.json"), R"({"version":")" + version + R"("})");
        // Names that climb or are absolute stay in the manifest but get no file, because `put`
        // would write them outside the served folder. "data/../../../outside2.txt", for example,
        // would land in the root of the temporary tree and trip the test that searches it for
        // escaped files.
        for (const Asset& a : assets)
            if (a.name.find("..") == std::string::npos && a.name[0] != '/')
                put(tmp.file("server/assets/" + a.name), a.bytes);
    }

    // Calling this again stands for closing and restarting the application: the old manager goes,
    // while storage stays as it is. `options` must be set beforehand. `events` is not cleared, so
    // tests that wait again for the same codes clear it themselves.
    void makeManager() {
        dropManager();
        manager = engine::UpdateManager::create("data/project.manifest", storage, options);
        // The fixture's own reference, given back by release in dropManager.
        manager->retain();
        // The vectors have no lock, as events are expected on the thread that steps the frames.
        // NewVersionIsInstalledAndFoundByName checks this with the recorded thread ids.
        listener = engine::UpdateEventListener::create(manager, [this](const UpdateEvent& event) {
            events.push_back(event);
            threads.push_back(std::this_thread::get_id());
        });
        engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }
    // The listener is removed before the manager is released, so nothing the release might trigger
    // is recorded. Setting the pointers to null lets makeManager, TearDown and a test call this in
    // any order.
    void dropManager() {
        if (listener) engine::Director::instance().eventDispatcher().removeEventListener(listener);
        listener = nullptr;
        if (manager) manager->release();
        manager = nullptr;
    }

    // Steps frames until `enough` holds (true) or ten seconds pass.
    template <typename Predicate>
    bool runUntil(Predicate enough) {
        // A steady clock keeps the limit at ten seconds even if the system time is changed.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Tested before stepping, so a condition that already holds returns without running a
            // frame.
            if (enough()) return true;
            // Frames have to run for events to arrive; a plain sleep would wait for the full
            // limit. The short pause after it leaves time for the transfer and keeps the loop from
            // spinning.
            engine::Director::instance().runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // ... until `n` events with one of `codes` have arrived.
    bool runUntil(std::initializer_list<Code> codes, int n = 1) {
        // Counts over the whole of `events`, including those from earlier steps. After one
        // ManifestDownloadError from a check, waiting for the update's own error therefore needs n
        // = 2 or a cleared list; with n = 1 it would return at once.
        return runUntil([&] {
            return std::count_if(events.begin(), events.end(), [&](const UpdateEvent& e) {
                       return std::find(codes.begin(), codes.end(), e.code) != codes.end();
                   }) >= n;
        });
    }
    std::vector<Code> codes() const {
        std::vector<Code> out;
        for (const UpdateEvent& e : events) out.push_back(e.code);
        return out;
    }
    // Returns the first match, or null; an empty `assetId` accepts any asset. The pointer leads
    // into `events`, so it must not be used after more frames have run or the list has been
    // cleared.
    const UpdateEvent* find(Code code, const std::string& assetId = "") const {
        for (const UpdateEvent& e : events)
            if (e.code == code && (assetId.empty() || e.assetId == assetId)) return &e;
        return nullptr;
    }
    int count(Code code) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [code](const UpdateEvent& e) { return e.code == code; }));
    }
    // check, then update, as the game drives it
    void checkAndUpdate() {
        // Clear `events` before a second call in one test, since results of the first would
        // satisfy both waits. A failing ASSERT leaves only this helper, and the calling test
        // carries on.
        manager->checkUpdate();
        // The unwanted outcomes are listed too, so a wrong result ends the wait immediately and is
        // then reported by the next line instead of as a timeout.
        ASSERT_TRUE(runUntil({Code::NewVersionFound, Code::AlreadyUpToDate, Code::ManifestDownloadError}));
        ASSERT_NE(find(Code::NewVersionFound), nullptr) << "no new version found";
        manager->update();
        // UpdateFailed also ends the wait successfully: many tests expect it, so the caller has to
        // check which code came last.
        ASSERT_TRUE(runUntil({Code::UpdateFinished, Code::UpdateFailed, Code::ManifestDownloadError}));
    }

    qztest::TempDir tmp;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its folders
    // Declared after the sandbox, so the instance is looked up once the fresh engine has been set
    // up.
    engine::FileUtils& files = engine::FileUtils::instance();
    std::string storage;
    engine::UpdateOptions options;
    // Holds one reference from makeManager until dropManager, and is null outside that span.
    engine::UpdateManager* manager = nullptr;
    engine::UpdateEventListener* listener = nullptr;
    std::vector<UpdateEvent> events;
    // One id per event received. Tests clear only `events`, so the two lists match by index just
    // until the first clear.
    std::vector<std::thread::id> threads;
};

TEST_F(UpdateManagerTest, SameVersionOnTheServerIsUpToDate) {
    TestHttpServer server(tmp.file("server/"));
    std::vector<Asset> assets = {{"data/follow.json", "[1,2]"}};
    ship("1.4", assets, server.port());
    // A missing version part counts as zero, so 1.4 and 1.4.0 are equal. Comparing them as text
    // would report a new version.
    serve("1.4.0", assets, server.port());
    makeManager();
    ASSERT_TRUE(manager->isLocalManifestLoaded());
    manager->checkUpdate();
    ASSERT_TRUE(runUntil({Code::AlreadyUpToDate, Code::NewVersionFound, Code::ManifestDownloadError}));
    EXPECT_EQ(codes(), std::vector<Code>{Code::AlreadyUpToDate});
    // The message carries the local spelling of the version, not the server's "1.4.0".
    EXPECT_EQ(events[0].message, "1.4");
    // The small version.json settles the check; the full manifest is not fetched when nothing is
    // new.
    EXPECT_EQ(server.requests("version.json"), 1);
    EXPECT_EQ(server.requests("project.manifest"), 0);
}

TEST_F(UpdateManagerTest, NewVersionIsInstalledAndFoundByName) {
    TestHttpServer server(tmp.file("server/"));
    Asset same{"data/strings.json", "{\"hi\":1}"};
    // From 1.9 to 1.10 is an upgrade only if the parts are compared as numbers; as text, "1.10"
    // sorts before "1.9".
    ship("1.9", {same, {"data/follow.json", "old follow"}}, server.port());
    std::string pack = makeZip({{"spine7.json", "skeleton"}, {"img/spine7.png", "png bytes"}});
    serve("1.10",
          {same,
           {"data/follow.json", "new follow"},
           {"data/frame.json", "frames"},
           {"boss/pack7.zip", pack, true}},
          server.port());
    makeManager();

    manager->checkUpdate();
    // No frame has run since checkUpdate, so an event here would have been delivered outside the
    // engine's frame.
    EXPECT_TRUE(events.empty()) << "events must wait for the engine thread";
    ASSERT_TRUE(runUntil({Code::NewVersionFound, Code::AlreadyUpToDate, Code::ManifestDownloadError}));
    ASSERT_EQ(codes(), std::vector<Code>{Code::NewVersionFound});
    EXPECT_EQ(events[0].message, "1.10");
    manager->update();
    ASSERT_TRUE(runUntil({Code::UpdateFinished, Code::UpdateFailed}));
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << events.back().message;
    EXPECT_EQ(events.back().message, "1.10");

    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    for (const char* name : {"data/follow.json", "data/frame.json", "boss/pack7.zip"})
        EXPECT_NE(find(Code::AssetUpdated, name), nullptr) << name;
    // The manifest lists four assets, but strings.json has the same hash as the shipped one, which
    // leaves three. The archive counts once, however many entries it holds.
    EXPECT_EQ(count(Code::AssetUpdated), 3);
    EXPECT_EQ(server.requests("assets/data/strings.json"), 0) << "unchanged assets are not fetched";
    // Progress by bytes and by files must never go backwards from one event to the next, and the
    // last value of each must be exactly complete.
    float lastBytes = 0, lastFiles = 0;
    for (const UpdateEvent& e : events) {
        if (e.code != Code::UpdateProgression) continue;
        EXPECT_GE(e.progress, lastBytes);
        EXPECT_GE(e.progressByFiles, lastFiles);
        lastBytes = e.progress;
        lastFiles = e.progressByFiles;
    }
    EXPECT_FLOAT_EQ(lastBytes, 1.0f);
    EXPECT_FLOAT_EQ(lastFiles, 1.0f);

    EXPECT_EQ(files.fullPathForFilename("data/follow.json"), storage + "data/follow.json");
    EXPECT_EQ(files.getStringFromFile("data/follow.json"), "new follow");
    EXPECT_EQ(files.getStringFromFile("data/frame.json"), "frames");
    // Entries unpack beside their archive: img/spine7.png from boss/pack7.zip becomes
    // boss/img/spine7.png.
    EXPECT_EQ(files.getStringFromFile("boss/spine7.json"), "skeleton");
    EXPECT_EQ(files.getStringFromFile("boss/img/spine7.png"), "png bytes");
    // The unchanged asset still comes from the application's own files, as no copy was made in
    // storage.
    EXPECT_EQ(files.fullPathForFilename("data/strings.json"), tmp.file("assets/data/strings.json"));
    EXPECT_TRUE(fs::is_empty(storage + ".update/staging"));

    // The next start reads the installed manifest and finds nothing newer.
    makeManager();
    EXPECT_EQ(manager->localManifest().version, "1.10");
    events.clear();
    manager->checkUpdate();
    ASSERT_TRUE(runUntil({Code::AlreadyUpToDate, Code::NewVersionFound, Code::ManifestDownloadError}));
    EXPECT_EQ(codes(), std::vector<Code>{Code::AlreadyUpToDate});
}

TEST_F(UpdateManagerTest, NewerShippedContentRetiresAnOlderDownload) {
    std::vector<Asset> installed = {{"data/a.json", "a2"}, {"data/b.json", "b2"}};
    // Builds the state left by an earlier update by hand. Port 1 is only a filler here, since the
    // test makes no check or update.
    put(storage + ".update/project.manifest", manifestJson("2.0", installed, 1));
    for (const Asset& a : installed) put(storage + a.name, a.bytes);
    // This file is in neither manifest, so retiring the old download must leave it alone.
    put(storage + "data/follow_check.json", "unlocks");
    ship("3.0", {{"data/a.json", "a3"}, {"data/b.json", "b2"}}, 1);
    makeManager();
    EXPECT_EQ(manager->localManifest().version, "3.0");
    // Storage is searched before the assets, so "a3" is found only if the downloaded "a2" no
    // longer hides it.
    EXPECT_EQ(files.getStringFromFile("data/a.json"), "a3");
    EXPECT_EQ(files.getStringFromFile("data/b.json"), "b2");
    EXPECT_EQ(files.getStringFromFile("data/follow_check.json"), "unlocks");
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"));
}

TEST_F(UpdateManagerTest, MissingUnreachableOrMalformedManifestsAreReported) {
    makeManager();
    EXPECT_FALSE(manager->isLocalManifestLoaded());
    manager->checkUpdate();
    ASSERT_TRUE(runUntil({Code::NoLocalManifest}));

    // Nobody listens on the port: both the check and the update report a download error.
    ship("1.0", {}, TestHttpServer::unusedPort());
    makeManager();
    events.clear();
    manager->checkUpdate();
    ASSERT_TRUE(runUntil({Code::ManifestDownloadError, Code::NewVersionFound, Code::AlreadyUpToDate}));
    manager->update();
    // The check has already left one error in the list, so the update's own error is the second.
    ASSERT_TRUE(runUntil({Code::ManifestDownloadError, Code::UpdateFailed}, 2));
    EXPECT_EQ(codes(), (std::vector<Code>{Code::ManifestDownloadError, Code::ManifestDownloadError}));

    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    // The three bodies are JSON cut short, valid JSON without the needed fields, and no JSON at
    // all. Both served files are replaced so that the check and the update each meet the broken
    // text.
    for (const char* broken : {"{\"version\": \"2.0\"", "{\"size\": 3}", "<html>gone</html>"}) {
        put(tmp.file("server/version.json"), broken);
        put(tmp.file("server/project.manifest"), broken);
        makeManager();
        events.clear();
        manager->checkUpdate();
        ASSERT_TRUE(runUntil({Code::ManifestParseError, Code::NewVersionFound, Code::ManifestDownloadError}));
        manager->update();
        ASSERT_TRUE(runUntil({Code::ManifestParseError, Code::UpdateFailed, Code::NewVersionFound}, 2));
        EXPECT_EQ(codes(), (std::vector<Code>{Code::ManifestParseError, Code::ManifestParseError})) << broken;
    }
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"));
}

TEST_F(UpdateManagerTest, WrongHashKeepsTheOldFileAndOnlyThatAssetIsRetried) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {{"data/follow.json", "old"}}, server.port());
    // Storage has its own copy, different from the shipped one, so the later comparison shows
    // which file survived.
    put(storage + "data/follow.json", "old installed");
    // "tampered" and "genuine!" are both eight bytes long. The listed size is therefore right for
    // either, and only the hash can tell them apart.
    serve("1.1",
          {{"data/follow.json", "tampered", false, sha256Of("genuine!")}, {"data/frame.json", "frames"}},
          server.port());
    makeManager();
    checkAndUpdate();

    const UpdateEvent* error = find(Code::AssetError, "data/follow.json");
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->message.find("SHA-256"), std::string::npos) << error->message;
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    EXPECT_EQ(qztest::readRaw(storage + "data/follow.json"), "old installed");
    // One failed asset does not hold back the others; what verified is installed even though the
    // attempt as a whole fails.
    EXPECT_EQ(qztest::readRaw(storage + "data/frame.json"), "frames");
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"))
        << "a failed attempt must not claim the version";
    EXPECT_TRUE(fs::is_empty(storage + ".update/staging"));

    // Only the body changes. The manifest already lists the hash of "genuine!", so the retry can
    // succeed without a new one.
    put(tmp.file("server/assets/data/follow.json"), "genuine!");
    events.clear();
    manager->downloadFailedAssets();
    ASSERT_TRUE(runUntil({Code::UpdateFinished, Code::UpdateFailed}));
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << events.back().message;
    EXPECT_EQ(count(Code::AssetUpdated), 1);
    // One request from the first attempt and one from the retry. The frame asset and the manifest
    // stay at one, so the retry reuses what it already has.
    EXPECT_EQ(server.requests("assets/data/follow.json"), 2);
    EXPECT_EQ(server.requests("assets/data/frame.json"), 1);
    EXPECT_EQ(server.requests("project.manifest"), 1);
    EXPECT_EQ(qztest::readRaw(storage + "data/follow.json"), "genuine!");
    EXPECT_TRUE(fs::exists(storage + ".update/project.manifest"));
}

TEST_F(UpdateManagerTest, NamesAndArchiveEntriesOutsideTheStoragePathAreRefused) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    fs::create_directories(tmp.file("elsewhere"));
    fs::create_directories(storage);
    // "link/through.txt" looks harmless as text, with no ".." and no leading slash, yet the link
    // takes it out of storage. Checking the name alone would miss it.
    fs::create_directory_symlink(tmp.file("elsewhere"), storage + "link");
    // Seen from storage's packs/ folder, three steps up reach the root of the temporary tree, so
    // an escaped file would be found by the search below. The good entry comes first to show that
    // it is not written either.
    std::string escaping = makeZip({{"fine.json", "fine"}, {"../../../escaped.txt", "gotcha"}});
    serve("2.0",
          {{"../outside.txt", "x"},
           {"data/../../../outside2.txt", "x"},
           {tmp.file("absolute.txt"), "x"},
           {"link/through.txt", "x"},
           {"packs/evil.zip", escaping, true},
           {"data/ok.json", "ok"}},
          server.port());
    put(tmp.file("server/assets/link/through.txt"), "x");
    makeManager();
    checkAndUpdate();

    for (std::string name : {"../outside.txt", "data/../../../outside2.txt", "link/through.txt"})
        EXPECT_NE(find(Code::AssetError, name), nullptr) << name;
    EXPECT_NE(find(Code::AssetError, tmp.file("absolute.txt")), nullptr);
    const UpdateEvent* unpack = find(Code::DecompressionError, "packs/evil.zip");
    ASSERT_NE(unpack, nullptr);
    EXPECT_NE(unpack->message.find("escaped.txt"), std::string::npos) << unpack->message;
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    EXPECT_EQ(server.requests("assets/link/through.txt"), 0) << "a refused name is never fetched";

    // Searches the whole temporary tree for files that got out. The served folder is skipped
    // because through.txt belongs there.
    for (const auto& entry : fs::recursive_directory_iterator(tmp.path())) {
        if (entry.path().string().rfind(tmp.file("server"), 0) == 0) continue;
        std::string name = entry.path().filename();
        EXPECT_TRUE(name != "outside.txt" && name != "outside2.txt" && name != "absolute.txt" &&
                    name != "through.txt" && name != "escaped.txt")
            << entry.path();
    }
    EXPECT_FALSE(fs::exists(storage + "packs/fine.json")) << "a hostile archive writes nothing at all";
    EXPECT_FALSE(fs::exists(storage + "packs/evil.zip"));
    EXPECT_EQ(qztest::readRaw(storage + "data/ok.json"), "ok");
}

TEST_F(UpdateManagerTest, ArchiveThatUnpacksTooLargeIsRefused) {
    TestHttpServer server(tmp.file("server/"));
    // The limit is 65536 bytes and zeros.bin unpacks to 1048576, sixteen times as much, though the
    // zeros compress to a small download. The limit thus has to apply to unpacked bytes.
    options.unpack.maxBytes = 64 * 1024;
    ship("1.0", {}, server.port());
    serve("1.1",
          {{"bomb.zip", makeZip({{"small.txt", "s"}, {"zeros.bin", std::string(1 << 20, '\0')}}), true}},
          server.port());
    makeManager();
    checkAndUpdate();
    ASSERT_NE(find(Code::DecompressionError, "bomb.zip"), nullptr);
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    EXPECT_FALSE(fs::exists(storage + "zeros.bin"));
    // The first entry fits within the limit, but an archive is installed whole or not at all.
    EXPECT_FALSE(fs::exists(storage + "small.txt"));
}

TEST_F(UpdateManagerTest, InterruptedUpdateResumesWithWhatIsMissing) {
    TestHttpServer server(tmp.file("server/"));
    std::vector<Asset> v2 = {{"a.json", std::string(3000, 'a')},
                             {"b.json", std::string(5000, 'b')},
                             {"c.json", std::string(2000, 'c')}};
    ship("1.0", {{"b.json", "old b"}}, server.port());
    serve("2.0", v2, server.port());
    server.setFault("assets/b.json", TestHttpServer::Fault::Truncate);
    makeManager();
    checkAndUpdate();
    EXPECT_NE(find(Code::AssetError, "b.json"), nullptr);
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    // Nothing was installed for b.json, so the name still leads to the shipped file.
    EXPECT_EQ(files.getStringFromFile("b.json"), "old b") << "the cut-off download must not replace anything";

    // The application is closed and started again: still the old version, and only b is fetched.
    makeManager();
    // The version moves on only when the whole update succeeds, although a.json and c.json have
    // already arrived.
    EXPECT_EQ(manager->localManifest().version, "1.0");
    server.setFault("assets/b.json", TestHttpServer::Fault::None);
    events.clear();
    checkAndUpdate();
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << events.back().message;
    // The counts cover both runs, as the server lives through the restart. One request each for
    // a.json and c.json means the second run used the files from the first; b.json needed two.
    EXPECT_EQ(server.requests("assets/a.json"), 1);
    EXPECT_EQ(server.requests("assets/b.json"), 2);
    EXPECT_EQ(server.requests("assets/c.json"), 1);
    for (const Asset& a : v2) EXPECT_EQ(files.getStringFromFile(a.name), a.bytes) << a.name;
}

TEST_F(UpdateManagerTest, ReleasingTheManagerCancelsQuicklyAndSilences) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    serve("1.1", {{"big.bin", std::string(200000, 'z')}}, server.port());
    // A stalled body keeps the download in flight, so the release below has something to cancel.
    server.setFault("assets/big.bin", TestHttpServer::Fault::Stall);
    makeManager();
    manager->update();
    // Waiting for progress makes sure the update is under way before the manager is released.
    ASSERT_TRUE(runUntil({Code::UpdateProgression}));

    // Removed by hand and set to null so that dropManager does not remove it a second time.
    engine::Director::instance().eventDispatcher().removeEventListener(listener);
    listener = nullptr;
    // A second listener on the same name would hear anything delivered after the release.
    int heardAfter = 0;
    auto* late =
        engine::UpdateEventListener::create(manager, [&heardAfter](const UpdateEvent&) { ++heardAfter; });
    engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(late, 1);
    // One second is well below the five-second stall limit, so a release that simply waited for
    // the transfer to time out would fail here.
    auto started = std::chrono::steady_clock::now();
    dropManager();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    // Gives an event that was already queued at the release enough frames to be delivered.
    engine::Director::instance().runFrames(30);
    EXPECT_EQ(heardAfter, 0);
    EXPECT_FALSE(fs::exists(storage + "big.bin"));
    EXPECT_TRUE(fs::is_empty(storage + ".update/staging"));
}

TEST_F(UpdateManagerTest, TheGamesOwnFilesAreNeverTakenFromTheServer) {
    TestHttpServer server(tmp.file("server/"));
    // Has to be set before makeManager, which passes the options on.
    options.ownFiles = {"data/follow_check.json"};
    ship("1.0", {}, server.port());
    put(storage + "data/follow_check.json", "the child's unlocks");
    serve("1.1", {{"data/follow_check.json", "the server's copy"}, {"data/frame.json", "frames"}},
          server.port());
    makeManager();
    checkAndUpdate();
    // Unlike a refused name, an own file in the manifest is skipped without failing the update, so
    // the version still counts as installed.
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << "the rest of the version installs";
    EXPECT_EQ(qztest::readRaw(storage + "data/follow_check.json"), "the child's unlocks");
    EXPECT_EQ(qztest::readRaw(storage + "data/frame.json"), "frames");
    EXPECT_EQ(server.requests("assets/data/follow_check.json"), 0);
    std::vector<std::string> lines = engine::capturedLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("data/follow_check.json is the game's own file") != std::string::npos;
    }));

    // Nor through an archive entry, nor the temporary file of its atomic write.
    for (const char* entry : {"follow_check.json", "follow_check.json.tmp77-1"}) {
        // 1.1 is installed by now, so a higher version is needed for the check to find something.
        // Both rounds can offer 1.2 because the first one fails. Entries unpack into data/, which
        // makes "follow_check.json" the protected file.
        serve("1.2", {{"data/pack.zip", makeZip({{"ok.json", "ok"}, {entry, "gotcha"}}), true}},
              server.port());
        makeManager();
        events.clear();
        checkAndUpdate();
        EXPECT_NE(find(Code::DecompressionError, "data/pack.zip"), nullptr) << entry;
        EXPECT_FALSE(fs::exists(storage + "data/ok.json")) << entry;
    }
    EXPECT_EQ(qztest::readRaw(storage + "data/follow_check.json"), "the child's unlocks");
    EXPECT_FALSE(fs::exists(storage + "data/follow_check.json.tmp77-1"));
}

TEST_F(UpdateManagerTest, AnArchiveThatFailsHalfWayInstallsNothing) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    std::string big(200000, 'q');
    // Breaks up the run of q's at every seventh byte (index 7 becomes 'h', index 14 'b'), so the
    // compressed entry is more than one repeated match when damageLastEntry alters it.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 13);
    // In both archives the first entry is good and the second fails, so first.json would be left
    // behind if entries were installed as they were unpacked.
    const std::pair<std::string, std::string> cases[] = {
        {"broken deflate", damageLastEntry(makeZip({{"first.json", "first"}, {"second.bin", big}}))},
        {"symbolic link", makeZip({{"first.json", "first"}, {"second.bin", "/etc/passwd"}}, {"second.bin"})},
    };
    for (const auto& [what, zip] : cases) {
        // The same version can be offered in each round, as the failed one before it did not
        // install.
        serve("1.1", {{"packs/p.zip", zip, true}}, server.port());
        makeManager();
        events.clear();
        checkAndUpdate();
        EXPECT_NE(find(Code::DecompressionError, "packs/p.zip"), nullptr) << what;
        EXPECT_EQ(events.back().code, Code::UpdateFailed) << what;
        EXPECT_FALSE(fs::exists(storage + "packs/first.json")) << what;
        EXPECT_FALSE(fs::exists(storage + "packs/second.bin")) << what;
        EXPECT_FALSE(fs::exists(storage + "packs/p.zip")) << what;
        EXPECT_TRUE(fs::is_empty(storage + ".update/staging")) << what;
    }
}

TEST_F(UpdateManagerTest, TheShippedServerIsPinned) {
    TestHttpServer server(tmp.file("server/"));
    TestHttpServer other(tmp.file("other/"));
    ship("1.0", {}, server.port());
    std::string home = server.url(), away = other.url();
    put(tmp.file("other/version.json"), R"({"version":"9.0"})");
    put(tmp.file("other/project.manifest"), manifestJsonAt("9.0", {{"data/a.json", "a"}}, away));
    put(tmp.file("other/assets/data/a.json"), "a");

    // A served manifest whose addresses lead elsewhere (another port, https for an http server).
    std::string sameHostHttps = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    // The first base differs in port, the second only in scheme. The manifest itself still comes
    // from the shipped server, so it is the addresses inside it that must be refused.
    for (const std::string& base : {away, sameHostHttps}) {
        serveAt("1.1", {{"data/a.json", "a"}}, base);
        makeManager();
        events.clear();
        manager->update();
        ASSERT_TRUE(runUntil({Code::ManifestParseError, Code::UpdateFinished, Code::UpdateFailed}));
        EXPECT_EQ(events.back().code, Code::ManifestParseError) << base;
        EXPECT_NE(events.back().message.find("not on the update server"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"));

    // A redirect off the server is refused before any request reaches it; one on it is followed.
    serve("1.1", {{"data/a.json", "a"}, {"data/b.json", "b"}}, server.port());
    // Two redirects that differ only in their target, so the different outcomes come from where
    // they lead and not from redirects as such.
    server.setRedirect("assets/data/a.json", away + "assets/data/a.json");
    server.setRedirect("assets/data/b.json", home + "assets/data/b-moved.json");
    put(tmp.file("server/assets/data/b-moved.json"), "b");
    makeManager();
    events.clear();
    checkAndUpdate();
    const UpdateEvent* refused = find(Code::AssetError, "data/a.json");
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->message.find("not the update server"), std::string::npos) << refused->message;
    EXPECT_NE(find(Code::AssetUpdated, "data/b.json"), nullptr);
    // Covers the manifests tried above as well as the redirect: the other server has not been
    // contacted at all.
    EXPECT_EQ(other.totalRequests(), 0);
    EXPECT_FALSE(fs::exists(storage + "data/a.json"));

    // An installed manifest that names another server (written before the pin) is not used.
    put(storage + ".update/project.manifest", manifestJsonAt("5.0", {}, away));
    makeManager();
    EXPECT_EQ(manager->localManifest().version, "1.0");
    EXPECT_EQ(manager->localManifest().manifestUrl, home + "project.manifest");
}

TEST_F(UpdateManagerTest, AnUpdateThatDoesNotFitIsRefusedBeforeAnyDownload) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    // Each file is below the 1000-byte cap used first, but together they come to 1200, so it is
    // the sum that must be checked.
    serve("1.1", {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}}, server.port());
    // In the second case the cap of 1048576 bytes allows the 1200, and the space to keep free is
    // 2^63 - 1, more than a disk offers. Half the 64-bit range leaves room to add the update's
    // size without wrapping round.
    struct Case {
        const char* what;
        std::uint64_t maxUpdateBytes, keepFreeBytes;
        const char* says;
    } cases[] = {
        {"over the total cap", 1000, 0, "lists more than 1000 bytes"},
        {"more than the disk has free", 1 << 20, ~0ull / 2, "are free"},
    };
    for (const Case& c : cases) {
        options.maxUpdateBytes = c.maxUpdateBytes;
        options.keepFreeBytes = c.keepFreeBytes;
        makeManager();
        events.clear();
        checkAndUpdate();
        EXPECT_EQ(events.back().code, Code::UpdateFailed) << c.what;
        EXPECT_NE(events.back().message.find(c.says), std::string::npos) << events.back().message;
        EXPECT_EQ(server.requests("assets/a.bin") + server.requests("assets/b.bin"), 0) << c.what;
    }

    // A body that announces no length is cut off at the listed size, not read for ever.
    options = {};
    server.setFault("assets/a.bin", TestHttpServer::Fault::Endless);
    makeManager();
    events.clear();
    checkAndUpdate();
    const UpdateEvent* cut = find(Code::AssetError, "a.bin");
    ASSERT_NE(cut, nullptr);
    // Without the cap the whole stream would be read, and refused only afterwards for its size.
    EXPECT_NE(cut->message.find("more than the expected 600 bytes"), std::string::npos) << cut->message;
    EXPECT_FALSE(fs::exists(storage + "a.bin"));
}

TEST_F(UpdateManagerTest, LinksInTheManagersFolderAreNeverFollowed) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    serve("1.1", {{"data/a.json", "a"}}, server.port());
    // First only the staging folder is a link, then the manager's whole folder.
    for (const char* linked : {".update/staging", ".update"}) {
        // Also removes the manifest installed by the round before; with it in place, 1.1 would be
        // up to date and checkAndUpdate would find nothing new. On a link, remove_all deletes the
        // link and not its target.
        fs::remove_all(storage + ".update");
        fs::create_directories(storage + ".update");
        put(tmp.file("victim/keep.txt"), "precious");
        // Clears the place for the link: in the second round this deletes the empty folder just
        // made, while in the first there is nothing to delete.
        fs::remove(storage + linked);
        fs::create_directory_symlink(tmp.file("victim"), storage + linked);
        makeManager();
        events.clear();
        checkAndUpdate();
        // The link does not block the update; it is expected to be replaced by a real folder, with
        // its target left untouched.
        EXPECT_EQ(events.back().code, Code::UpdateFinished) << linked << ": " << events.back().message;
        EXPECT_EQ(qztest::readRaw(tmp.file("victim/keep.txt")), "precious") << linked;
        EXPECT_FALSE(fs::is_symlink(storage + linked)) << linked;
        fs::remove(storage + "data/a.json");
    }
}

TEST_F(UpdateManagerTest, ContentTheCheckRefusesIsNotInstalled) {
    TestHttpServer server(tmp.file("server/"));
    // Returning true accepts the file; returning false refuses it, and the text in `why` is
    // expected in the event's message. The content is read from `path`, while `name` serves only
    // for the message.
    options.check = [](const std::string& name, const std::string& path, std::string& why) {
        if (qztest::readRaw(path).find("nonsense") == std::string::npos) return true;
        why = name + " does not load";
        return false;
    };
    ship("1.0", {}, server.port());
    put(storage + "data/follow.json", "good old catalogue");
    // The hashes and sizes are correct, so only the check can refuse these. In the archive one
    // entry passes and the other does not, which must keep both out.
    serve("1.1",
          {{"data/follow.json", "nonsense"},
           {"data/more.zip", makeZip({{"a.json", "fine"}, {"frame.json", "nonsense"}}), true}},
          server.port());
    makeManager();
    checkAndUpdate();
    const UpdateEvent* refused = find(Code::AssetError, "data/follow.json");
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->message.find("does not load"), std::string::npos) << refused->message;
    // A refusal inside an archive is reported as DecompressionError for the archive, not as
    // AssetError.
    EXPECT_NE(find(Code::DecompressionError, "data/more.zip"), nullptr);
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    EXPECT_EQ(qztest::readRaw(storage + "data/follow.json"), "good old catalogue");
    EXPECT_FALSE(fs::exists(storage + "data/a.json"));
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"));
}

}  // namespace
