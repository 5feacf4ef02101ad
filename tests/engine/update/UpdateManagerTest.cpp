// The update manager against a real HTTP server of the test's own on 127.0.0.1: checking,
// installing, refusing hostile names and archives, failing safely on bad bytes, resuming after an
// interruption, and cancelling on release. Events are only ever seen while the test steps frames.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/update/Sha256.h"
#include "engine/update/UpdateEventListener.h"
#include "engine/update/UpdateManager.h"
#include "fileserver/FileServer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::UpdateEvent;
using Code = UpdateEvent::Code;
using TestHttpServer = qztools::FileServer;

// Hashes the whole string in one go. manifestJson calls it on an asset's own bytes, so a listed
// hash matches the served file unless the test sets listedHash.
std::string sha256Of(const std::string& bytes) {
    engine::Sha256 hasher;
    hasher.add(bytes.data(), bytes.size());
    return hasher.finishHex();
}

// A zip archive in memory, entries stored as given (names unchecked, as a hostile server might).
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_open_from_source takes over the caller's reference and zip_close drops it. The extra
    // reference taken here keeps the buffer alive so the finished archive can be read back after
    // the close.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves ownership of the bytes with the caller. libzip reads them
        // only when the archive is closed, so the entries must stay unchanged until zip_close
        // returns.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written into the buffer here; before this call the buffer holds nothing worth
    // reading.
    zip_close(archive);
    std::string out;
    zip_source_open(buffer);
    // Seeking to the end and asking for the position gives the archive's length. The second seek
    // goes back to the start, or the read would begin at the end and return nothing.
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    // Gives back the reference taken by zip_source_keep, which is the last one once the archive is
    // closed.
    zip_source_free(buffer);
    return out;
}

// One description feeds both sides of a test: manifestJson lists its name, size and hash, while
// ship and serve write its bytes. The listed size comes from the real bytes even when listedHash
// overrides the hash.
struct Asset {
    Asset(std::string name, std::string bytes, bool zip = false, std::string listedHash = {})
        : name(std::move(name)), bytes(std::move(bytes)), zip(zip), listedHash(std::move(listedHash)) {}
    std::string name;
    std::string bytes;
    bool zip;
    std::string listedHash;  // when set, the manifest claims this hash instead of the real one
};

// The fixture keeps shipped files under assets, downloads under writable/update and the server's
// files under server, all inside one temporary directory. Tests call ship and serve first, then
// makeManager, which reads what is on disk at that moment.
class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        files.setAssetsRoot(tmp.file("assets"));
        files.setWritablePath(tmp.file("writable"));
        // The trailing slash matters, because the tests build paths by appending a name directly
        // to storage.
        storage = tmp.file("writable/update/");
        // With storage on the search path, a downloaded file is found ahead of the shipped one of
        // the same name, and names that were not downloaded still resolve to the shipped assets.
        files.setSearchPaths({storage});
        // Both limits are shorter than the ten seconds runUntil waits, and the stall limit is well
        // above the one second that the release test allows.
        options.timeouts.connectMs = 2000;
        options.timeouts.stallSeconds = 5;
    }
    // The manager and listener go first, while the dispatcher they are registered with is still in
    // use. The file and log settings are process-wide, so they are put back for whichever test
    // runs next.
    void TearDown() override {
        dropManager();
        engine::Director::instance().reset();
        files.setSearchPaths({});
        files.setAssetsRoot("./");
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    // All three URLs share one base, so a single server answers for the version, the manifest and
    // the assets. Names and versions are pasted in without JSON escaping and must not contain
    // quotes or backslashes.
    std::string manifestJson(const std::string& version, const std::vector<Asset>& assets, int port) const {
        std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        std::string json = R"({"version":")" + version + R"(","packageUrl":")" + base + R"(assets/",)" +
                           R"("versionUrl":")" + base + R"(version.json","manifestUrl":")" + base +
                           R"(project.manifest","assets":[)";
        for (std::size_t i = 0; i < assets.size(); ++i) {
            const Asset& a = assets[i];
            // The comma is written before each asset but the first, so an empty list gives
            // "assets":[] and two assets are parted by exactly one comma.
            json += std::string(i ? "," : "") + R"({"name":")" + a.name + R"(","size":)" +
                    std::to_string(a.bytes.size()) + R"(,"sha256":")" +
                    (a.listedHash.empty() ? sha256Of(a.bytes) : a.listedHash) + R"(","zip":)" +
                    (a.zip ? "true" : "false") + "}";
        }
        return json + "]}";
    }
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        qztest::writeRaw(path, bytes);
    }
    // The version shipped with the application: its manifest and files among the assets.
    void ship(const std::string& version, const std::vector<Asset>& assets, int port) {
        // The path below assets must be the one makeManager passes to create, or the manager finds
        // no local manifest.
        put(tmp.file("assets/data/project.manifest"), manifestJson(version, assets, port));
        for (const Asset& a : assets) put(tmp.file("assets/" + a.name), a.bytes);
    }
    // The version the server offers.
    void serve(const std::string& version, const std::vector<Asset>& assets, int port) {
        std::string manifest = manifestJson(version, assets, port);
        put(tmp.file("server/project.manifest"), manifest);
        put(tmp.file("server/version.json"), R"({"version":")" + version + R"("})");
        // Names with ".." or a leading slash go into the manifest but are not written here.
        // Otherwise the test itself would put files outside the server directory, and the later
        // search for escaped files would find them.
        for (const Asset& a : assets)
            if (a.name.find("..") == std::string::npos && a.name[0] != '/')
                put(tmp.file("server/assets/" + a.name), a.bytes);
    }

    // Stands for a restart of the application: the old manager is dropped and a new one starts
    // from the files on disk. Events from earlier managers stay in the list, so tests clear it
    // when they need a fresh count. Options must be set before the call.
    void makeManager() {
        dropManager();
        manager = engine::UpdateManager::create("data/project.manifest", storage, options);
        // Takes the reference that dropManager later releases, so the manager lives as long as the
        // fixture holds the pointer.
        manager->retain();
        // The callback captures the fixture, so the listener has to be removed before the fixture
        // goes away; dropManager does that from TearDown.
        listener = engine::UpdateEventListener::create(manager, [this](const UpdateEvent& event) {
            events.push_back(event);
            threads.push_back(std::this_thread::get_id());
        });
        engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }
    // Both pointers are cleared after use, so a second call does nothing. That lets makeManager
    // and TearDown call it whether or not a test has already dropped the manager.
    void dropManager() {
        if (listener) engine::Director::instance().eventDispatcher().removeEventListener(listener);
        listener = nullptr;
        if (manager) manager->release();
        manager = nullptr;
    }

    // Steps frames until `enough` holds (true) or ten seconds pass.
    template <typename Predicate>
    bool runUntil(Predicate enough) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before a frame is stepped, so one that already holds returns at
        // once without delivering further events. The short sleep gives the transfers time between
        // frames.
        while (std::chrono::steady_clock::now() < deadline) {
            if (enough()) return true;
            engine::Director::instance().runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // ... until `n` events with one of `codes` have arrived.
    bool runUntil(std::initializer_list<Code> codes, int n = 1) {
        // Counts over the whole event list, including events from before the call. Tests name the
        // unwanted outcomes as well as the expected one, so a wrong result ends the wait early and
        // fails on the following check.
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
    // An empty assetId matches any asset. The result points into the events vector and is valid
    // only until the next event arrives or the list is cleared.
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
        // The ASSERT macros leave only this helper, not the test that called it, so the test body
        // goes on and its own checks must cope with a step that failed here.
        manager->checkUpdate();
        ASSERT_TRUE(runUntil({Code::NewVersionFound, Code::AlreadyUpToDate, Code::ManifestDownloadError}));
        ASSERT_NE(find(Code::NewVersionFound), nullptr) << "no new version found";
        manager->update();
        ASSERT_TRUE(runUntil({Code::UpdateFinished, Code::UpdateFailed, Code::ManifestDownloadError}));
    }

    // Declared first and therefore destroyed last, after the members that refer to paths inside
    // it.
    qztest::TempDir tmp;
    engine::FileUtils& files = engine::FileUtils::instance();
    std::string storage;
    engine::UpdateOptions options;
    engine::UpdateManager* manager = nullptr;
    engine::UpdateEventListener* listener = nullptr;
    std::vector<UpdateEvent> events;
    // Holds one entry per delivered event, so a test can prove that every callback ran on the
    // thread that steps the frames.
    std::vector<std::thread::id> threads;
};

TEST_F(UpdateManagerTest, SameVersionOnTheServerIsUpToDate) {
    TestHttpServer server(tmp.file("server/"));
    std::vector<Asset> assets = {{"data/follow.json", "[1,2]"}};
    // 1.4 and 1.4.0 are the same version, since missing parts count as zero. The event carries the
    // shipped spelling, and the check costs one request for version.json and none for the
    // manifest.
    ship("1.4", assets, server.port());
    serve("1.4.0", assets, server.port());
    makeManager();
    ASSERT_TRUE(manager->isLocalManifestLoaded());
    manager->checkUpdate();
    ASSERT_TRUE(runUntil({Code::AlreadyUpToDate, Code::NewVersionFound, Code::ManifestDownloadError}));
    EXPECT_EQ(codes(), std::vector<Code>{Code::AlreadyUpToDate});
    EXPECT_EQ(events[0].message, "1.4");
    EXPECT_EQ(server.requests("version.json"), 1);
    EXPECT_EQ(server.requests("project.manifest"), 0);
}

TEST_F(UpdateManagerTest, NewVersionIsInstalledAndFoundByName) {
    TestHttpServer server(tmp.file("server/"));
    Asset same{"data/strings.json", "{\"hi\":1}"};
    // 1.10 is newer than 1.9 only when the parts are compared as numbers; as text it would sort
    // first. The asset called same has equal bytes on both sides, so its hash is unchanged.
    ship("1.9", {same, {"data/follow.json", "old follow"}}, server.port());
    // Entries unpack beside their archive: img/spine7.png inside boss/pack7.zip ends up as
    // boss/img/spine7.png.
    std::string pack = makeZip({{"spine7.json", "skeleton"}, {"img/spine7.png", "png bytes"}});
    serve("1.10",
          {same,
           {"data/follow.json", "new follow"},
           {"data/frame.json", "frames"},
           {"boss/pack7.zip", pack, true}},
          server.port());
    makeManager();

    manager->checkUpdate();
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
    // Four assets are listed and one is unchanged, which leaves three to install.
    EXPECT_EQ(count(Code::AssetUpdated), 3);
    EXPECT_EQ(server.requests("assets/data/strings.json"), 0) << "unchanged assets are not fetched";
    // Progress by bytes and by files may stand still but must not go back, and the last report has
    // to reach 1.0 for both.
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
    EXPECT_EQ(files.getStringFromFile("boss/spine7.json"), "skeleton");
    EXPECT_EQ(files.getStringFromFile("boss/img/spine7.png"), "png bytes");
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
    // An earlier download of 2.0 is laid out by hand. Port 1 is only a placeholder in the URLs,
    // because the test never starts a check or an update.
    put(storage + ".update/project.manifest", manifestJson("2.0", installed, 1));
    for (const Asset& a : installed) put(storage + a.name, a.bytes);
    // This file is not listed in the 2.0 manifest. It has to survive when the older download is
    // removed, because the storage directory also holds files that are not the update's own.
    put(storage + "data/follow_check.json", "unlocks");
    ship("3.0", {{"data/a.json", "a3"}, {"data/b.json", "b2"}}, 1);
    makeManager();
    // Everything checked from here on happened while the manager was created. Were the old a.json
    // left in storage, it would hide the shipped a3.
    EXPECT_EQ(manager->localManifest().version, "3.0");
    EXPECT_EQ(files.getStringFromFile("data/a.json"), "a3");
    EXPECT_EQ(files.getStringFromFile("data/b.json"), "b2");
    EXPECT_EQ(files.getStringFromFile("data/follow_check.json"), "unlocks");
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"));
}

TEST_F(UpdateManagerTest, MissingUnreachableOrMalformedManifestsAreReported) {
    // Nothing has been shipped yet, so there is no local manifest to load, and the check reports
    // that without needing a server.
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
    // The error from the check is still in the list, so the wait asks for two events; with one it
    // would return before the update had answered.
    ASSERT_TRUE(runUntil({Code::ManifestDownloadError, Code::UpdateFailed}, 2));
    EXPECT_EQ(codes(), (std::vector<Code>{Code::ManifestDownloadError, Code::ManifestDownloadError}));

    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    // A JSON object that is cut off, valid JSON without a version, and a page that is not JSON.
    // Both server files get the same text, so the check and the update each meet it.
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
    // This copy in storage hides the shipped one and is the file that a failed download must leave
    // alone.
    put(storage + "data/follow.json", "old installed");
    // "tampered" and "genuine!" are both 8 bytes long, so the listed size fits either and only the
    // hash tells them apart.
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
    EXPECT_EQ(qztest::readRaw(storage + "data/frame.json"), "frames");
    EXPECT_FALSE(fs::exists(storage + ".update/project.manifest"))
        << "a failed attempt must not claim the version";
    EXPECT_TRUE(fs::is_empty(storage + ".update/staging"));

    // The server now holds the bytes the manifest promised. The retry works from the manifest
    // already fetched: follow.json reaches two requests while frame.json and project.manifest stay
    // at one.
    put(tmp.file("server/assets/data/follow.json"), "genuine!");
    events.clear();
    manager->downloadFailedAssets();
    ASSERT_TRUE(runUntil({Code::UpdateFinished, Code::UpdateFailed}));
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << events.back().message;
    EXPECT_EQ(count(Code::AssetUpdated), 1);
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
    // "link/through.txt" looks harmless as text, yet it leads out of storage through this symbolic
    // link, so the name alone is not enough to refuse it.
    fs::create_directory_symlink(tmp.file("elsewhere"), storage + "link");
    // The good entry comes first, so a manager that unpacked entry by entry would leave fine.json
    // behind before it met the bad one.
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

    for (const auto& entry : fs::recursive_directory_iterator(tmp.path())) {
        // The server directory is skipped because it rightly holds a through.txt. The iterator
        // does not follow directory links, but elsewhere lies inside the temporary directory and
        // is searched in its own right.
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
    // The limit is 65,536 bytes and zeros.bin unpacks to 1,048,576, sixteen times as much, though
    // zeros compress to a small download. The option is set before makeManager, which hands it to
    // the manager.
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
    EXPECT_FALSE(fs::exists(storage + "small.txt"));
}

TEST_F(UpdateManagerTest, InterruptedUpdateResumesWithWhatIsMissing) {
    TestHttpServer server(tmp.file("server/"));
    std::vector<Asset> v2 = {{"a.json", std::string(3000, 'a')},
                             {"b.json", std::string(5000, 'b')},
                             {"c.json", std::string(2000, 'c')}};
    ship("1.0", {{"b.json", "old b"}}, server.port());
    serve("2.0", v2, server.port());
    // Only b.json is cut off, so a.json and c.json arrive whole in the first attempt and can be
    // kept for the second.
    server.setFault("assets/b.json", TestHttpServer::Fault::Truncate);
    makeManager();
    checkAndUpdate();
    EXPECT_NE(find(Code::AssetError, "b.json"), nullptr);
    EXPECT_EQ(events.back().code, Code::UpdateFailed);
    EXPECT_EQ(files.getStringFromFile("b.json"), "old b") << "the cut-off download must not replace anything";

    // The application is closed and started again: still the old version, and only b is fetched.
    makeManager();
    EXPECT_EQ(manager->localManifest().version, "1.0");
    server.setFault("assets/b.json", TestHttpServer::Fault::None);
    events.clear();
    checkAndUpdate();
    EXPECT_EQ(events.back().code, Code::UpdateFinished) << events.back().message;
    // The server outlives both managers, so its counts cover both attempts: a and c were fetched
    // once in all, b once cut off and once whole.
    EXPECT_EQ(server.requests("assets/a.json"), 1);
    EXPECT_EQ(server.requests("assets/b.json"), 2);
    EXPECT_EQ(server.requests("assets/c.json"), 1);
    for (const Asset& a : v2) EXPECT_EQ(files.getStringFromFile(a.name), a.bytes) << a.name;
}

TEST_F(UpdateManagerTest, ReleasingTheManagerCancelsQuicklyAndSilences) {
    TestHttpServer server(tmp.file("server/"));
    ship("1.0", {}, server.port());
    serve("1.1", {{"big.bin", std::string(200000, 'z')}}, server.port());
    server.setFault("assets/big.bin", TestHttpServer::Fault::Stall);
    makeManager();
    manager->update();
    // Waiting for progress makes sure that the transfer is under way when the manager is released.
    ASSERT_TRUE(runUntil({Code::UpdateProgression}));

    engine::Director::instance().eventDispatcher().removeEventListener(listener);
    listener = nullptr;
    // A second listener on the same name would hear anything delivered after the release.
    int heardAfter = 0;
    auto* late =
        engine::UpdateEventListener::create(manager, [&heardAfter](const UpdateEvent&) { ++heardAfter; });
    engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(late, 1);
    auto started = std::chrono::steady_clock::now();
    dropManager();
    // The stall limit is five seconds, so finishing within one shows that the release does not
    // wait for the transfer to time out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    // Thirty more frames give any event still queued the chance to be delivered, which would raise
    // heardAfter.
    engine::Director::instance().runFrames(30);
    EXPECT_EQ(heardAfter, 0);
    EXPECT_FALSE(fs::exists(storage + "big.bin"));
    EXPECT_TRUE(fs::is_empty(storage + ".update/staging"));
}

}  // namespace
