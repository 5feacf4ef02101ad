// The back key in every scene: it does what the scene's on-screen back (or home) button does, with
// the button's click; over an open dialog or panel it only closes that; on the home screen it opens
// the exit dialog and closes it again; during a scene change it does nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "SceneFixture.h"
#include "game/app/BackKey.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "engine/events/KeyboardListener.h"
#include "engine/nodes/Sprite.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"

namespace {

using engine::KeyCode;

template <class T>
bool isA(engine::Scene* scene) {
    return dynamic_cast<T*>(scene) != nullptr;
}

class BackKeyTest : public scenes::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        FollowSelectScene::firstLoad = false;  // no content update reaching for the network
        QzGlobal::getInstance()->fillId = 1;
    }
    void press(KeyCode code = KeyCode::Back) {
        director.eventDispatcher().dispatchKey(code, true);
        director.eventDispatcher().dispatchKey(code, false);
    }
    // Steps frames, giving a save real time, until a scene change has begun (ten seconds at most).
    bool fadeBegins() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!director.runningScene()->isTransition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director.runFrames(1);
        }
        return director.runningScene()->isTransition();
    }
    // The exit dialogs on the home screen.
    int exitDialogs(SelectScene* home) const {
        int n = 0;
        for (engine::Node* child : home->children())
            n += engine::findWidgetByName(child, "Image_ok") != nullptr;
        return n;
    }
};

// Each key a host reports for "back", in each scene that has a way back on screen: the scene that
// follows, and the button's click with it.
TEST_F(BackKeyTest, EachSceneGoesWhereItsBackButtonLeads) {
    struct Row {
        const char* name;
        std::function<void()> openScene;
        bool (*isTarget)(engine::Scene*);
        // Besides the button's click: leaving a colouring says, and shows, that it is saved.
        const char* spoken = nullptr;
    };
    const Row rows[] = {
        {"guided-drawing list", [this] { open<FollowSelectScene>(); }, isA<SelectScene>},
        {"colouring list", [this] { open<FillSelectScene>(); }, isA<SelectScene>},
        {"free drawing", [this] { open<DrawScene>(); }, isA<SelectScene>},
        {"gallery", [this] { open<GalleryScene>(); }, isA<SelectScene>},
        {"guided drawing from the list",
         [this] {
             FollowScene::backGallery = false;
             open<FollowScene>();
         },
         isA<FollowSelectScene>},
        {"guided drawing from the gallery",
         [this] {
             saveFollow(1);
             FollowScene::playMode = FollowScene::backGallery = true;
             open<FollowScene>();
         },
         isA<GalleryScene>},
        {"colouring", [this] { open<FillColorScene>(); }, isA<FillSelectScene>, "voice/en/autosave.mp3"},
    };
    for (KeyCode key : {KeyCode::Back, KeyCode::Escape, KeyCode::Backspace}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", key " + std::to_string(static_cast<int>(key)));
            FollowScene::playMode = FollowScene::backGallery = false;
            row.openScene();
            takeEffects();
            press(key);
            ASSERT_TRUE(fadeBegins()) << "the back key changed nothing";
            std::vector<std::string> sounds = {"music/button.mp3"};
            if (row.spoken) sounds.push_back(row.spoken);
            EXPECT_EQ(takeEffects(), sounds) << "the button's click";
            engine::Scene* in = static_cast<engine::TransitionFade*>(director.runningScene())->inScene();
            EXPECT_TRUE(row.isTarget(in)) << typeid(*in).name();
            director.runFor(0.6);
        }
    }
}

TEST_F(BackKeyTest, AGuidedDrawingLeftByTheKeyIsReportedAsLeftUnfinished) {
    open<FollowScene>();
    const std::string level = static_cast<FollowScene*>(director.runningScene())->levelName;
    press();
    EXPECT_EQ(sent({"level", level, "3"}), 1);
}

TEST_F(BackKeyTest, OnTheHomeScreenItOpensTheExitDialogAndThenClosesIt) {
    SelectScene* home = open<SelectScene>();
    press();
    EXPECT_EQ(exitDialogs(home), 1);
    EXPECT_TRUE(SelectScene::bExitShowing);
    director.runFor(0.6);  // past the dialog buttons' lock-out
    press(KeyCode::Escape);
    EXPECT_EQ(exitDialogs(home), 0) << "the second press closes the dialog instead of opening another";
    EXPECT_FALSE(SelectScene::bExitShowing);
    EXPECT_FALSE(director.isEndRequested());
    press();
    EXPECT_EQ(exitDialogs(home), 1) << "and the next one opens it again";
    director.runFrames(2);
    EXPECT_EQ(director.runningScene(), home);
    // Keys that are not "back" do nothing here.
    director.runFor(0.6);
    press();
    press(KeyCode::Enter);
    press(KeyCode::Space);
    EXPECT_EQ(exitDialogs(home), 0);
}

TEST_F(BackKeyTest, OverTheGallerysDetailPanelItOnlyClosesThePanel) {
    writePng(files.writablePath() + saveName(1, 1), 40, 30, {200, 30, 30, 255});
    GalleryScene* gallery = open<GalleryScene>();
    gallery->onClickDraw(reinterpret_cast<void*>(std::intptr_t{1}));
    ASSERT_TRUE(gallery->detailPanel->isVisible());
    press();
    EXPECT_FALSE(gallery->detailPanel->isVisible());
    director.runFrames(1);
    EXPECT_EQ(director.runningScene(), gallery) << "the gallery stays";
    press();
    EXPECT_TRUE(fadeBegins()) << "with the panel closed the key leads home";
}

TEST_F(BackKeyTest, DuringAFadeAndWhileTheButtonIsLockedTheKeyDoesNothing) {
    open<DrawScene>();
    press();
    press();  // the button is locked out: no second click, no second change
    director.runFrames(1);
    ASSERT_TRUE(director.runningScene()->isTransition());
    engine::Scene* in = static_cast<engine::TransitionFade*>(director.runningScene())->inScene();
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE(BackKey::press()) << "frame " << frame << " of the fade";
        director.runFrames(1);
    }
    director.runFor(0.5);
    EXPECT_EQ(director.runningScene(), in);
    EXPECT_EQ(exitDialogs(static_cast<SelectScene*>(in)), 0) << "no key reached the home screen";
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"music/button.mp3"});
}

}  // namespace
