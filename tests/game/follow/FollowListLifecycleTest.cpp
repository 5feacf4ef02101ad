// The picture list over a process: its level events, the advertisement events of every entry, the
// wait for the host's splash with the menu music and entry sound, and the content update that the
// first list starts (against a real HTTP server of the test's own) and that ends in a fresh list.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FollowListFixture.h"
#include "game/app/SceneFlow.h"
#include "engine/update/Sha256.h"
#include "tools/fileserver/FileServer.h"
#include "game/update/QzAssetMgr.h"

namespace followlist {
namespace {

const HostCall kPreload = {"preload_video", "0", "0"};
const HostCall kHideBanner = {"hide_ad", "3", "0"};

TEST_F(FollowListTest, LevelEventsOncePerProcessAdvertisementEventsOnEveryEntry) {
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "enter_selectfd", "1"}, kPreload, kHideBanner}));
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(take(), (std::vector<HostCall>{kPreload, kHideBanner}));

    SelectScene::firstEnter = false;  // the home scene has been shown
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "follow_draw", "1"}, kPreload, kHideBanner}));
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(take(), (std::vector<HostCall>{kPreload, kHideBanner}));
    EXPECT_FALSE(FollowSelectScene::firstEnter);
    EXPECT_FALSE(FollowSelectScene::firstReenter);
}

TEST_F(FollowListTest, MusicAndEntrySoundWaitForTheSplashToEnd) {
    auto musicStarts = [this] {
        int starts = 0;
        for (const engine::AudioCall& call : audio_->calls())
            starts += call.op == engine::AudioCall::Op::PlayMusic;
        return starts;
    };
    ASSERT_NE(openList(), nullptr);
    director.runFor(2);
    EXPECT_EQ(musicStarts(), 0);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{});
    EXPECT_EQ(FollowSelectScene::waitSplash, 0);

    engine::SettingsStore::instance().setBool("splash_over", true);
    director.runFrames(1);
    EXPECT_EQ(FollowSelectScene::waitSplash, 1) << "the frame that sees the splash end";
    EXPECT_EQ(musicStarts(), 0);
    director.runFrames(1);
    EXPECT_EQ(musicStarts(), 1) << "the next frame";
    EXPECT_EQ(audio_->currentMusic(), "music/bgm.mp3");
    EXPECT_EQ(QzGlobal::getInstance()->curMusic, "music/bgm.mp3");
    EXPECT_EQ(FollowSelectScene::waitSplash, 2);
    director.runFor(0.65);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{}) << "the entry sound comes 0.7 s after the music";
    director.runFor(0.1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/enter_select.mp3"});

    // A later list plays its entry sound again, over the music that goes on, also when it takes
    // the place of a list (as after a content update), which keeps running through the fade.
    ASSERT_NE(SceneFlow::goTo<FollowSelectScene>(), nullptr);
    director.runFor(1);
    EXPECT_EQ(musicStarts(), 0);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/enter_select.mp3"});
}

std::string sha256Of(const std::string& bytes) {
    engine::Sha256 hasher;
    hasher.add(bytes.data(), bytes.size());
    return hasher.finishHex();
}

class FollowListUpdateTest : public FollowListTest {
protected:
    void put(const std::string& path, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        qztest::writeRaw(path, bytes);
    }
    std::string manifest(const std::string& version, const std::string& assets) const {
        return R"({"version":")" + version + R"(","packageUrl":")" + server->url("assets/") +
               R"(","versionUrl":")" + server->url("version.json") + R"(","manifestUrl":")" +
               server->url("project.manifest") + R"(","assets":[)" + assets + "]}";
    }
    // Version 1.0 installed with the game, 1.1 on the server: a catalogue that starts on its first card.
    void serveNewCatalogue() {
        server = std::make_unique<qztools::FileServer>(tmp.file("server/"));
        std::string catalogue = qztest::readRaw(files.fullPathForFilename("data/follow.json"));
        QzMath::XOREndcode(catalogue, JsonConfig::key);
        const std::string key = R"("middle":)";
        const std::size_t middle = catalogue.find(key);
        ASSERT_NE(middle, std::string::npos);
        const std::size_t digits = catalogue.find_first_not_of("0123456789", middle + key.size()) - middle - key.size();
        ASSERT_NE(catalogue.substr(middle + key.size(), digits), "1") << "the pack's list must not start on its first card";
        catalogue.replace(middle + key.size(), digits, "1");
        QzMath::XOREndcode(catalogue, JsonConfig::key);

        const std::string asset = R"({"name":"data/follow.json","size":)" + std::to_string(catalogue.size()) +
                                  R"(,"sha256":")" + sha256Of(catalogue) + R"("})";
        put(tmp.file("server/assets/data/follow.json"), catalogue);
        put(tmp.file("server/project.manifest"), manifest("1.1", asset));
        put(tmp.file("server/version.json"), R"({"version":"1.1"})");
        // Where the game finds it by name, in front of the pack.
        put(updatePath("data/project.manifest"), manifest("1.0", ""));
    }
    template <typename Done>
    bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            director.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Outlives the list: the fixture's tear-down lets the scenes, and the update manager with them, go.
    std::unique_ptr<qztools::FileServer> server;
};

TEST_F(FollowListUpdateTest, OnlyTheFirstCompletedEntryStartsTheUpdate) {
    FollowSelectScene::firstLoad = true;
    FollowSelectScene* first = FollowSelectScene::create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->updateManager, nullptr) << "not before the entry has finished";
    director.replaceScene(first);
    director.runFrames(1);
    ASSERT_NE(first->updateManager, nullptr);
    EXPECT_EQ(first->updateManager->host, first);
    EXPECT_FALSE(FollowSelectScene::firstLoad);

    FollowSelectScene* second = openList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->updateManager, nullptr);
}

TEST_F(FollowListUpdateTest, FinishedUpdateBringsAFreshListWithTheNewPicturesAndATip) {
    serveNewCatalogue();
    if (HasFatalFailure()) return;
    FollowSelectScene::firstLoad = true;
    FollowSelectScene* first = openList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->displayList.front(), 3);
    QzAssetMgr* update = first->updateManager;
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(runUntil([&] { return update->window && update->window->isVisible(); })) << "no ask dialog";

    tap(engine::findWidgetByName(update->window, "Image_confirm"));
    ASSERT_TRUE(runUntil([&] {
        auto* fresh = dynamic_cast<FollowSelectScene*>(director.runningScene());
        return fresh && fresh != first;
    })) << "no fresh list";
    auto* fresh = static_cast<FollowSelectScene*>(director.runningScene());
    EXPECT_EQ(fresh->displayList.front(), 1) << "the downloaded catalogue is the one listed";
    EXPECT_EQ(fresh->carousel->centerNode->tag(), 1);
    EXPECT_EQ(tipText(fresh), text("update_ok"));
    EXPECT_TRUE(fresh->getChildByTag(VkHelper::kTipTag)->isVisible());
    EXPECT_EQ(fresh->updateManager, nullptr) << "one update per process";
}

}  // namespace
}  // namespace followlist
