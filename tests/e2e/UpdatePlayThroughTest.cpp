// A content update installed in the middle of a game (update.qzs): the test serves the update the
// build wrote (the next content version, which brings the bus) from its own loopback server, and
// runs qzdraw on a copy of the pack whose update manifest names that server, as a pack built for
// it would. The script says yes to the update and opens the bus from the rebuilt list. Checked:
// only the new and changed files were fetched, they and the new manifest are installed under
// data/update/, and the bus is listed and opens for drawing.
#include <filesystem>
#include <string>

#include "content/ContentVersions.h"
#include "PlayThrough.h"
#include "content/update/UpdateServer.h"
#include "engine/update/Sha256.h"
#include "tools/fileserver/FileServer.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

#if !defined(QZ_PACK_DIR) || !defined(QZ_UPDATE_DIR)
#error "QZ_PACK_DIR and QZ_UPDATE_DIR must name the content pack and the content update"
#endif

namespace {

namespace fs = std::filesystem;

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
// The content update the build writes, as its server keeps it.
const std::string kUpdate = std::string(QZ_UPDATE_DIR) + "/";
constexpr qztest::Box kMiddleCard{480, 260, 850, 555};

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value.Accept(writer);
    return text.GetString();
}

bool sameFile(const std::string& a, const std::string& b) {
    std::uint64_t sizeA = 0, sizeB = 0;
    std::string hashA, hashB;
    return engine::hashFile(a, sizeA, hashA) && engine::hashFile(b, sizeB, hashB) && sizeA == sizeB &&
           hashA == hashB;
}

class UpdatePlayThrough : public qztest::PlayThroughTest {
protected:
    // The served manifest with the server's addresses, and the pack copy's manifest: the shipped
    // version, the same addresses, and every asset the pack already holds as the update has it.
    void writeManifests(const qztools::FileServer& server, rapidjson::Document& served) {
        auto& alloc = served.GetAllocator();
        const content::UpdateServer addresses(server.url());
        for (const char* key : {"versionUrl", "manifestUrl", "packageUrl"}) served.RemoveMember(key);
        served.AddMember("versionUrl", rapidjson::Value(addresses.versionUrl().c_str(), alloc), alloc);
        served.AddMember("manifestUrl", rapidjson::Value(addresses.manifestUrl().c_str(), alloc), alloc);
        served.AddMember("packageUrl", rapidjson::Value(addresses.packageUrl().c_str(), alloc), alloc);
        qztest::writeRaw(servedDir() + "project.manifest", jsonText(served));

        rapidjson::Document shipped;
        shipped.CopyFrom(served, shipped.GetAllocator());
        shipped["version"].SetString(rapidjson::StringRef(content::kShippedContentVersion));
        rapidjson::Value& assets = shipped["assets"];
        for (auto it = assets.Begin(); it != assets.End();) {
            const std::string name = (*it)["name"].GetString();
            it = sameFile(packDir() + name, servedDir() + "files/" + name) ? it + 1 : assets.Erase(it);
        }
        qztest::writeRaw(packDir() + "data/project.manifest", jsonText(shipped));
    }

    std::string packDir() const { return tmp.file("pack/"); }
    std::string servedDir() const { return tmp.file("served/"); }
};

TEST_F(UpdatePlayThrough, NewPictureIsInstalledListedAndOpened) {
    fs::copy(kPack, packDir(), fs::copy_options::recursive);
    fs::copy(kUpdate, servedDir(), fs::copy_options::recursive);
    ASSERT_FALSE(fs::exists(kPack + "data/project.manifest")) << "a pack built for a server of its own";
    rapidjson::Document served;
    served.Parse(qztest::readRaw(servedDir() + "project.manifest").c_str());
    ASSERT_TRUE(served.IsObject() && served.HasMember("assets")) << "no content update at " << kUpdate;

    qztools::FileServer server(servedDir());
    ASSERT_TRUE(server.listening());
    writeManifests(server, served);
    const qztest::PlayResult r = play("update.qzs", {"--assets", packDir(), "--ads", "grant"});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_NE(r.log.find("Update finished"), std::string::npos) << r.log;

    // Fetched: exactly the files the pack does not hold as the update has them, each installed.
    const std::string installed = dataDir() + "update/";
    int fetched = 0;
    for (const rapidjson::Value& asset : served["assets"].GetArray()) {
        const std::string name = asset["name"].GetString();
        SCOPED_TRACE(name);
        const bool changed = !sameFile(kPack + name, servedDir() + "files/" + name);
        EXPECT_EQ(server.requests("files/" + name), changed ? 1 : 0);
        if (changed) {
            ++fetched;
            EXPECT_TRUE(sameFile(installed + name, servedDir() + "files/" + name)) << "not installed";
        }
    }
    EXPECT_GT(fetched, 0);
    EXPECT_TRUE(fs::exists(installed + "boss/spine11.png")) << "the bus";
    EXPECT_EQ(qztest::readRaw(installed + ".update/project.manifest"),
              qztest::readRaw(servedDir() + "project.manifest"));

    // In the rebuilt list the card beside the car comes to the middle, and opened (through the
    // video that unlocks it) it is the bus.
    const engine::DecodedPng car = loadPng(workDir() + "update-vehicles.png");
    const engine::DecodedPng bus = loadPng(workDir() + "update-bus.png");
    EXPECT_GT(qztest::changedIn(car, bus, kMiddleCard), 5000) << "the car is still in the middle";
    EXPECT_EQ(r.count({"level", "fd_click_bus", "1"}), 1);
    EXPECT_EQ(r.count({"level", "fd_bus", "1"}), 1);
}

}  // namespace
