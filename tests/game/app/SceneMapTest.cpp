// Every change of scene the game makes, row by row, each made the way the child makes it: a tap on
// the button, the character or the carousel card, the back key, the host's answer to a rewarded
// video. Each row checks the scene that runs once the fade has handed over, the flags the change
// sets on its way, and that the change is the game's 0.5 s fade through black (only the first
// scene starts without one).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "game/app/AppDelegate.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/VkHelper.h"
#include "engine/events/KeyboardListener.h"
#include "engine/nodes/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/update/Sha256.h"
#include "tools/fileserver/FileServer.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"
#include "game/update/QzAssetMgr.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/UIHoldConfirm.h"

namespace {

using engine::Vec2;

class SceneMapTest : public scenes::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The content update of the first list would reach for the network; it has a row of its own.
        FollowSelectScene::firstLoad = false;
        unlocks.loadFile("data/follow_check.json", true);
    }

    // Taps the widget of the running scene.
    void tapWidget(const char* name) {
        engine::Widget* widget = engine::findWidgetByName(director.runningScene(), name);
        ASSERT_NE(widget, nullptr) << name;
        tap(widget);
    }
    // The first carousel under the node.
    static CircleMenu* carouselIn(engine::Node* node) {
        for (engine::Node* child : node->children()) {
            if (auto* menu = dynamic_cast<CircleMenu*>(child)) return menu;
            if (CircleMenu* menu = carouselIn(child)) return menu;
        }
        return nullptr;
    }
    // Brings the card with the tag to the middle of the carousel (as the sort row would) and taps
    // it there.
    void openCard(CircleMenu* menu, int tag) {
        ASSERT_NE(menu, nullptr);
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            if (menu->items[i]->tag() == tag) menu->moveToItem(static_cast<int>(i) + 1);
        }
        for (int frame = 0; frame < 60 * 20 && (menu->autoMoving || menu->speed != 0); ++frame)
            director.runFrames(1);
        ASSERT_EQ(menu->centerNode->tag(), tag);
        tap(menu->convertToWorldSpace({menu->contentSize().width / 2, menu->contentSize().height / 2}));
    }
    // The first picture of the catalogue that the shipped unlock list leaves locked or not.
    int firstPicture(const char* prefix, bool locked) const {
        for (int n = 1; n <= 100; ++n) {
            if ((unlocks.getKey((prefix + std::to_string(n)).c_str(), 0) == 0) == locked) return n;
        }
        ADD_FAILURE() << "no " << (locked ? "locked" : "unlocked") << " picture " << prefix;
        return 1;
    }
    void tapCharacter(SelectScene* home, int index) {
        const engine::Rect box = home->spineBtns.anims[index]->boundingBox();
        tap(Vec2{box.midX(), box.midY()});
    }
    // The guided-drawing scene shows the mode it was made in: play mode has no drawing to report,
    // and only the one opened from the gallery shows its delete button.
    static void expectFollowMode(FollowScene* follow, bool playMode, bool backGallery) {
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->levelName.empty(), playMode);
        EXPECT_EQ(engine::findWidgetByName(follow->rootPanel, "Image_delete")->isVisible(), backGallery);
    }

    // Both picture lists go home by their back button and to the gallery, which then opens on
    // the list's own view whatever was shown last.
    template <class List>
    void leavesHomeAndToTheGallery(int view) {
        open<List>();
        tapWidget("Image_back");
        EXPECT_NE(afterFade<SelectScene>(), nullptr);

        GalleryScene::selIndex = 1;
        open<List>();
        tapWidget("Button_gallery");
        EXPECT_EQ(GalleryScene::selIndex, view);
        GalleryScene* gallery = afterFade<GalleryScene>();
        ASSERT_NE(gallery, nullptr);
        EXPECT_TRUE(gallery->viewMenus[view]->isVisible());
    }

    // Steps frames, giving background work (downloads, saves) real time, until `done` holds or
    // ten seconds have passed.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        return done();
    }

    JsonConfig unlocks;
};

TEST_F(SceneMapTest, LaunchingStartsOnTheGuidedDrawingListWithoutAFade) {
    director.reset();
    std::unique_ptr<AppDelegate> app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    director.runFrames(1);
    EXPECT_NE(dynamic_cast<FollowSelectScene*>(director.runningScene()), nullptr);
}

TEST_F(SceneMapTest, HomeModeCharactersOpenTheirModes) {
    struct Row {
        int mode;
        bool (*isTarget)(engine::Scene*);
    };
    const Row rows[] = {
        {0, [](engine::Scene* s) { return dynamic_cast<FollowSelectScene*>(s) != nullptr; }},
        {1, [](engine::Scene* s) { return dynamic_cast<DrawScene*>(s) != nullptr; }},
        {2, [](engine::Scene* s) { return dynamic_cast<FillSelectScene*>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        SelectScene::selIndex = row.mode == 1 ? 2 : 1;
        SelectScene* home = open<SelectScene>();
        tapCharacter(home, row.mode);
        EXPECT_EQ(SelectScene::selIndex, row.mode);
        engine::Scene* target = afterFade<engine::Scene>();
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(row.isTarget(target));
        // The next home screen highlights the mode chosen.
        EXPECT_EQ(open<SelectScene>()->spineBtns.selected, row.mode);
    }
}

TEST_F(SceneMapTest, HomeGalleryButtonKeepsTheGalleryOnItsLastView) {
    GalleryScene::selIndex = 1;
    open<SelectScene>();
    tapWidget("Button_gallery");
    GalleryScene* gallery = afterFade<GalleryScene>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(GalleryScene::selIndex, 1);
    EXPECT_TRUE(gallery->viewMenus[1]->isVisible());
}

TEST_F(SceneMapTest, HomeExitDialogConfirmedEndsTheEngine) {
    open<SelectScene>();
    director.eventDispatcher().dispatchKey(engine::KeyCode::Back, true);
    tapWidget("Image_ok");
    EXPECT_FALSE(director.isEndRequested()) << "a grown-up is asked first";
    ASSERT_TRUE(answerParentGate(director.runningScene(), true));
    EXPECT_TRUE(director.isEndRequested());
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), nullptr);
}

TEST_F(SceneMapTest, GuidedDrawingListLeadsHomeToTheGalleryAndToItsPictures) {
    leavesHomeAndToTheGallery<FollowSelectScene>(0);
    if (HasFatalFailure()) return;

    // An unlocked picture opens for drawing at once.
    FollowScene::playMode = FollowScene::backGallery = true;
    const int unlocked = firstPicture("sp", false);
    openCard(open<FollowSelectScene>()->carousel, unlocked);
    EXPECT_FALSE(FollowScene::playMode);
    EXPECT_FALSE(FollowScene::backGallery);
    EXPECT_EQ(QzGlobal::getInstance()->followId, unlocked);
    expectFollowMode(afterFade<FollowScene>(), false, false);

    // A locked one opens once the host says the rewarded video was watched.
    FollowScene::playMode = FollowScene::backGallery = true;
    const int locked = firstPicture("sp", true);
    openCard(open<FollowSelectScene>()->carousel, locked);
    EXPECT_EQ(sent({"ad", "2", "1"}), 1);
    director.runFor(0.5);
    EXPECT_NE(dynamic_cast<FollowSelectScene*>(director.runningScene()), nullptr) << "no answer, no change";
    JavaApi::javaCallback("ad", "2", "1");
    EXPECT_FALSE(FollowScene::playMode);
    EXPECT_FALSE(FollowScene::backGallery);
    EXPECT_EQ(QzGlobal::getInstance()->followId, locked);
    expectFollowMode(afterFade<FollowScene>(12), false, false);
}

// The first list of the process runs the content update; once the child has said yes and the new
// content is in place, a fresh list takes over with the "update_ok" tip.
TEST_F(SceneMapTest, GuidedDrawingListIsRebuiltWhenTheContentUpdateHasFinished) {
    const std::string shipped = tmp.file("shipped/"), served = tmp.file("served/");
    std::filesystem::create_directories(shipped + "data");
    std::filesystem::create_directories(served + "assets/data");
    qztools::FileServer server(served);
    ASSERT_TRUE(server.listening());
    const std::string asset = "data/update_note.txt", bytes = "new content";
    engine::Sha256 hash;
    hash.add(bytes.data(), bytes.size());
    auto manifest = [&](const std::string& version, bool withAsset) {
        std::string json = R"({"version":")" + version + R"(","packageUrl":")" + server.url("assets/") +
                           R"(","versionUrl":")" + server.url("version.json") + R"(","manifestUrl":")" +
                           server.url("project.manifest") + R"(","assets":[)";
        if (withAsset) {
            json += R"({"name":")" + asset + R"(","size":)" + std::to_string(bytes.size()) +
                    R"(,"sha256":")" + hash.finishHex() + R"("})";
        }
        return json + "]}";
    };
    qztest::writeRaw(shipped + "data/project.manifest", manifest("1.0", false));
    qztest::writeRaw(served + "project.manifest", manifest("1.1", true));
    qztest::writeRaw(served + "version.json", R"({"version":"1.1"})");
    qztest::writeRaw(served + "assets/" + asset, bytes);
    // As in the game: the update directory, then (for the application's own assets) the shipped
    // manifest, then the pack.
    QzGlobal::getInstance()->initDataOnce();
    files.setSearchPaths({files.writablePath() + "update/", shipped});

    FollowSelectScene::firstLoad = true;
    FollowSelectScene* first = open<FollowSelectScene>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->updateManager, nullptr);
    ASSERT_TRUE(runUntil([&] {
        const engine::Node* window = first->updateManager->window;
        return window && window->isVisible() && engine::findWidgetByName(window, "Image_tipask")->isVisible();
    })) << "the update was never offered";
    tapWidget("Image_confirm");
    ASSERT_TRUE(runUntil([this] { return dynamic_cast<engine::TransitionFade*>(director.runningScene()); }));
    FollowSelectScene* fresh = afterFade<FollowSelectScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(qztest::readRaw(files.writablePath() + "update/" + asset), bytes);
    engine::Node* tip = fresh->getChildByTag(VkHelper::kTipTag);
    ASSERT_NE(tip, nullptr) << "no tip on the new list";
    auto* label = dynamic_cast<engine::Label*>(tip->children().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), QzGlobal::getInstance()->getString("update_ok"));
}

TEST_F(SceneMapTest, GuidedDrawingRestartsBacksOutAndDeletesByWhereItCameFrom) {
    saveFollow(2);
    QzGlobal::getInstance()->followId = 2;
    struct Row {
        bool fromGallery;
    };
    for (const Row row : {Row{false}, Row{true}}) {
        SCOPED_TRACE(row.fromGallery ? "opened from the gallery" : "opened from the list");
        FollowScene::playMode = FollowScene::backGallery = row.fromGallery;
        FollowScene* first = open<FollowScene>();
        tapWidget("Button_reset");
        FollowScene* again = afterFade<FollowScene>();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, first);
        EXPECT_EQ(FollowScene::playMode, row.fromGallery);
        EXPECT_EQ(FollowScene::backGallery, row.fromGallery);
        expectFollowMode(again, row.fromGallery, row.fromGallery);

        director.runFor(0.5);
        tapWidget("Image_back");
        if (row.fromGallery) {
            EXPECT_NE(afterFade<GalleryScene>(), nullptr);
        } else {
            EXPECT_NE(afterFade<FollowSelectScene>(), nullptr);
        }
    }

    // Deleting the saved drawing (its question answered by holding the tick) returns to a gallery
    // that no longer lists it.
    saveFollow(2);
    FollowScene::playMode = FollowScene::backGallery = true;
    engine::Scene* follow = open<FollowScene>();
    tapWidget("Image_delete");
    auto* ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(follow));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    GalleryScene* gallery = afterFade<GalleryScene>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("spine2", true));
    EXPECT_TRUE(gallery->viewMenus[0]->items.empty());
}

TEST_F(SceneMapTest, ColouringListLeadsHomeToTheGalleryAndToItsPictures) {
    leavesHomeAndToTheGallery<FillSelectScene>(2);
    if (HasFatalFailure()) return;

    const int unlocked = firstPicture("fr", false);
    FillSelectScene* list = open<FillSelectScene>();
    openCard(carouselIn(list), unlocked);
    EXPECT_EQ(QzGlobal::getInstance()->fillId, unlocked);
    EXPECT_NE(afterFade<FillColorScene>(), nullptr);

    const int locked = firstPicture("fr", true);
    list = open<FillSelectScene>();
    openCard(carouselIn(list), locked);
    EXPECT_EQ(sent({"ad", "2", "1"}), 1);
    JavaApi::javaCallback("ad", "2", "1");
    EXPECT_EQ(QzGlobal::getInstance()->fillId, locked);
    EXPECT_NE(afterFade<FillColorScene>(12), nullptr);
}

TEST_F(SceneMapTest, ColouringBacksOutToItsListOnceThePictureIsSaved) {
    const int picture = firstPicture("fr", false);
    QzGlobal::getInstance()->fillId = picture;
    open<FillColorScene>();
    director.runFor(0.5);
    const std::string saved = saveName(picture, 2);
    ASSERT_FALSE(files.isFileExist(saved));
    tapWidget("Image_back");
    // The change waits for the picture to be on disk: the fade starts with the file there.
    ASSERT_TRUE(runUntil([this] { return dynamic_cast<engine::TransitionFade*>(director.runningScene()); }));
    EXPECT_TRUE(files.isFileExist(saved));
    EXPECT_NE(afterFade<FillSelectScene>(), nullptr);
}

TEST_F(SceneMapTest, FreeDrawingAndGalleryBackButtonsLeadHome) {
    open<DrawScene>();
    tapWidget("Image_back");
    EXPECT_NE(afterFade<SelectScene>(), nullptr);

    open<GalleryScene>();
    tapWidget("Image_back");
    EXPECT_NE(afterFade<SelectScene>(), nullptr);
}

TEST_F(SceneMapTest, GallerySavedGuidedDrawingOpensInPlayMode) {
    saveFollow(3);
    GalleryScene* gallery = open<GalleryScene>();
    director.runFrames(1);
    openCard(gallery->viewMenus[0], 3);
    EXPECT_TRUE(FollowScene::playMode);
    EXPECT_TRUE(FollowScene::backGallery);
    EXPECT_EQ(QzGlobal::getInstance()->followId, 3);
    expectFollowMode(afterFade<FollowScene>(), true, true);
}

// The host asks for another language while the home screen shows: its exit question stays English
// until the next scene; home again, the question is German, shown and spoken.
TEST_F(SceneMapTest, ALanguageAskedForComesWithTheNextSceneAndTheDialogSpeaksIt) {
    QzGlobal* global = QzGlobal::getInstance();
    global->followedOnce = true;
    auto exitQuestion = [this] {
        director.eventDispatcher().dispatchKey(engine::KeyCode::Back, true);
        auto* text =
            dynamic_cast<engine::Text*>(engine::findWidgetByName(director.runningScene(), "Text_ask"));
        const std::string shown = text ? text->text() : "";
        tapWidget("Image_cancel");
        return shown;
    };
    open<SelectScene>();
    JavaApi::javaCallback("language", "de_AT.UTF-8", "");
    takeEffects();
    EXPECT_EQ(exitQuestion(), "Leave the game?");
    EXPECT_EQ(takeEffects().front(), "voice/en/exit_ask.mp3");

    open<DrawScene>();
    tapWidget("Image_back");
    ASSERT_NE(afterFade<SelectScene>(), nullptr);
    EXPECT_EQ(global->getLanguage(), "de");
    takeEffects();
    EXPECT_EQ(exitQuestion(), "Spiel beenden?");
    EXPECT_EQ(takeEffects().front(), "voice/de/exit_ask.mp3");

    JavaApi::javaCallback("language", "en", "");
    global->followLanguage();
}

}  // namespace
