// The colouring picture list on the real pack and the real director: the carousel follows the
// catalogue's "order", each entry shows the saved colouring or the outline fitted into its frame
// and a padlock while locked; an unlocked picture opens in the colouring scene, a locked one only
// after a watched video, whose unlock is written to the shared unlock list; a late answer after
// leaving unlocks nothing; the two buttons lead home and to the gallery's colouring tab.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/colouring/FillColorScene.h"
#include "game/core/JavaApi.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/Image.h"
#include "engine/base/BackgroundWork.h"
#include "game/gallery/GalleryScene.h"
#include "tests/game/colouring/FillListProbe.h"
#include "tests/game/widgets/PanelFixture.h"
#include "game/home/SelectScene.h"

namespace {

using engine::Vec2;
using HostCall = std::array<std::string, 3>;

constexpr int kPackPictures = 30;

class FillSelectSceneTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(files.writablePath() + "update/data");  // as initDataOnce leaves it
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        QzGlobal::getInstance()->curMusic.clear();
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            calls.push_back({a, b, c});
        });
    }
    void TearDown() override {
        JavaApi::setHostSink(nullptr);
        JavaApi::adCallback = nullptr;
        engine::setLogCapture(false);
        PanelTest::TearDown();
    }

    std::string unlockFile() const { return files.writablePath() + "update/data/follow_check.json"; }

    // Writes `text` as the scrambled JSON file at `path`.
    static void writeScrambled(const std::string& path, const std::string& text) {
        JsonConfig doc;
        doc.document().Parse(text.c_str());
        ASSERT_FALSE(doc.document().HasParseError()) << text;
        doc.saveFile(path, true);
    }
    // A colouring catalogue in the update directory, where the list looks first: picture n has
    // orders[n - 1] and the tip "t<n>".
    void writeCatalogue(const std::vector<int>& orders) {
        std::string text = "{\"anims\":[";
        for (std::size_t i = 0; i < orders.size(); ++i) {
            text += (i ? "," : "") + std::string("{\"order\":") + std::to_string(orders[i]) + ",\"tip\":\"t" +
                    std::to_string(i + 1) + "\"}";
        }
        writeScrambled(files.writablePath() + "update/data/frame.json", text + "]}");
    }
    // The flags of the writable unlock list as the game reads them back; 0 when absent.
    int unlockFlag(const std::string& key) const {
        JsonConfig doc;
        doc.loadFile(unlockFile(), true);
        return doc.getKey(key.c_str(), 0);
    }

    // Opens the list afresh as the running scene and lets it lay its carousel out.
    void open() {
        list = FillSelectScene::create();
        ASSERT_NE(list, nullptr);
        director.replaceScene(list);
        director.runFrames(1);
        ASSERT_EQ(director.runningScene(), list);
    }
    // Brings picture n to the middle of the carousel and taps it there.
    void pick(int n) {
        CircleMenu* menu = fill::carouselOf(list);
        ASSERT_NE(menu, nullptr);
        engine::Node* entry = fill::entryOf(list, n);
        ASSERT_NE(entry, nullptr) << "picture " << n << " is not listed";
        for (std::size_t k = 0; k < menu->items.size(); ++k) {
            if (menu->items[k] == entry) menu->moveToItem(static_cast<int>(k) + 1);
        }
        director.runFor(2);
        ASSERT_EQ(menu->centerNode, entry);
        tap(entry);
    }
    // Lists picture 1 (unlocked) and picture 2 (locked), touches picture 2 and returns the unlock
    // list's bytes as they were before.
    std::string askForVideo() {
        writeCatalogue({1, 2});
        writeScrambled(unlockFile(), "{\"fr1\":1}");
        const std::string flags = qztest::readRaw(unlockFile());
        open();
        pick(2);
        return flags;
    }
    void press(const char* button) { tap(engine::findWidgetByName(list->rootPanel, button)); }

    // Lets a scene change asked for since the last frame take place and its fade hand over; the
    // scene then running, as T (null when it is something else).
    template <typename T>
    T* afterFade() {
        director.runFrames(1);
        auto* fade = dynamic_cast<engine::TransitionFade*>(director.runningScene());
        EXPECT_NE(fade, nullptr) << "no fade through black";
        if (!fade) return nullptr;
        EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
        EXPECT_EQ(fade->fadeColor(), engine::Color3B::black());
        director.runFor(0.6);
        return dynamic_cast<T*>(director.runningScene());
    }

    std::vector<HostCall> take() { return std::exchange(calls, {}); }

    FillSelectScene* list = nullptr;
    std::vector<HostCall> calls;
};

TEST_F(FillSelectSceneTest, ListsPicturesByOrderWithTheirPreviewsAndPadlocks) {
    // Pictures 1, 2, 3 ordered 3, 1, 2, the others in their place; one after the pack's would come
    // first but has no picture at all.
    std::vector<int> orders{3, 1, 2};
    for (int n = 4; n <= kPackPictures; ++n) orders.push_back(n);
    orders.push_back(0);
    writeCatalogue(orders);
    writeScrambled(unlockFile(), "{\"sp5\":1,\"fr2\":1,\"fr3\":0,\"fr4\":7}");
    // Picture 3 has been coloured and saved: a small image, so its fitting is easy to check.
    std::vector<std::uint8_t> red(300 * 200 * 4, 255);
    for (std::size_t p = 0; p < red.size(); p += 4) red[p + 1] = red[p + 2] = 0;
    engine::Image saved;
    ASSERT_TRUE(saved.initWithRawData(red.data(), 300, 200, false));
    ASSERT_TRUE(saved.saveToFile(QzGlobal::getInstance()->getSaveName(3, 2)));
    open();
    // The previews near the screen, asked for in the scene's first update, arrive at the start of a
    // later frame.
    director.runFrames(1);
    engine::waitForBackgroundWork();
    director.runFrames(1);

    const CircleMenu* menu = fill::carouselOf(list);
    ASSERT_NE(menu, nullptr);
    std::vector<int> shown;
    for (const engine::Node* item : menu->items) shown.push_back(item->tag());
    std::vector<int> expected{2, 3, 1};
    for (int n = 4; n <= kPackPictures; ++n) expected.push_back(n);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(qztest::wasLogged("FILL: picture 31 has no outline and no save; left out of the list"));

    int previewsShown = 0, lockZ = 0;
    for (int n = 1; n <= kPackPictures; ++n) {
        if (const engine::Sprite* lock = fill::partShowing(fill::entryOf(list, n), "ui/icon_lock_draw.png")) {
            lockZ = lock->localZOrder();
        }
    }
    for (int n = 1; n <= kPackPictures; ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        const engine::Node* entry = fill::entryOf(list, n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->contentSize(), engine::Size(488, 375));
        const engine::Sprite* frame = fill::partShowing(entry, "ui/spr_spine_frame.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->position(), Vec2(244, 187.5f));

        const std::string file = n == 3 ? QzGlobal::getInstance()->getSaveName(3, 2)
                                        : "gaming/frame" + std::to_string(n) + ".png";
        EXPECT_EQ(fill::previewFileOf(list, entry), file);
        const engine::Sprite* preview = fill::previewOf(list, entry);
        if (preview) {
            ++previewsShown;
            EXPECT_EQ(preview->position(), Vec2(244, 187.5f));
            // Fitted inside the frame with 60 points to spare on every side, proportions kept.
            const float roomW = frame->contentSize().width - 120, roomH = frame->contentSize().height - 120;
            const float w = preview->contentSize().width * preview->scaleX();
            const float h = preview->contentSize().height * preview->scaleY();
            EXPECT_FLOAT_EQ(preview->scaleX(), preview->scaleY());
            EXPECT_LE(w, roomW + 1e-3f);
            EXPECT_LE(h, roomH + 1e-3f);
            EXPECT_TRUE(std::abs(w - roomW) < 1e-3f || std::abs(h - roomH) < 1e-3f) << "as large as it fits";
            EXPECT_LT(preview->localZOrder(), lockZ) << "under the padlock";
        }

        const engine::Sprite* lock = fill::partShowing(entry, "ui/icon_lock_draw.png");
        const bool unlocked = n == 2 || n == 4;
        EXPECT_EQ(lock == nullptr, unlocked);
        if (lock) {
            EXPECT_EQ(lock->position(), Vec2(428, 60));
        }
    }
    // Only the entries near the screen get theirs; the saved picture, second in the carousel, is one.
    EXPECT_GT(previewsShown, 0);
    EXPECT_LT(previewsShown, kPackPictures);
    const engine::Sprite* savedPreview = fill::previewOf(list, fill::entryOf(list, 3));
    ASSERT_NE(savedPreview, nullptr);
    EXPECT_FLOAT_EQ(savedPreview->scaleX(), std::min(340.0f / 300, 240.0f / 200));
    EXPECT_EQ(savedPreview->texture()->texelAt(150, 100), (engine::Color4B{255, 0, 0, 255}));
    // An outline is a standard (straight) file: its thumbnail is premultiplied from it, so no
    // colour exceeds its alpha at the soft edges of the lines.
    const engine::Sprite* outline = fill::previewOf(list, fill::entryOf(list, 2));
    ASSERT_NE(outline, nullptr);
    const engine::Texture2D* small = outline->texture();
    int softEdges = 0, overAlpha = 0;
    for (int row = 0; row < small->height(); ++row) {
        for (int x = 0; x < small->width(); ++x) {
            const engine::Color4B t = small->texelAt(x, row);
            softEdges += t.a > 0 && t.a < 255;
            overAlpha += std::max({t.r, t.g, t.b}) > t.a;
        }
    }
    EXPECT_GT(softEdges, 0);
    EXPECT_EQ(overAlpha, 0);
}

TEST_F(FillSelectSceneTest, FirstVisitOfTheProcessIsReportedOnceAndTheListMusicPlays) {
    FillSelectScene::firstEnter = true;
    open();
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "color_fill", "1"}, {"ad", "3", "0"}}));
    EXPECT_TRUE(qztest::wasLogged("fillselectscene::onenter"));
    EXPECT_EQ(audio_->currentMusic(), "music/bgm.mp3");
    EXPECT_EQ(QzGlobal::getInstance()->curMusic, "music/bgm.mp3");

    audio_->clearCalls();
    open();
    EXPECT_EQ(take(), (std::vector<HostCall>{{"hide_ad", "3", "0"}, {"ad", "3", "0"}}));
    EXPECT_TRUE(qztest::wasLogged("fillselectscene::onexit"));
    EXPECT_TRUE(audio_->calls().empty()) << "the music already playing is not restarted";
}

TEST_F(FillSelectSceneTest, UnlockedPictureOpensInTheColouringScene) {
    writeScrambled(unlockFile(), "{\"fr6\":1}");
    open();
    take();
    pick(6);
    EXPECT_TRUE(qztest::wasLogged("select fill 6"));
    EXPECT_EQ(QzGlobal::getInstance()->fillId, 6);
    for (const HostCall& call : take()) EXPECT_NE(call[0], "ad") << "no advertisement for an unlocked picture";
    FillColorScene* colouring = afterFade<FillColorScene>();
    ASSERT_NE(colouring, nullptr);
    EXPECT_EQ(colouring->pictureName, "frame6");
    EXPECT_EQ(JavaApi::adCallback, nullptr);
}

TEST_F(FillSelectSceneTest, WatchedVideoUnlocksThePictureForGoodAndOpensIt) {
    writeCatalogue({1, 2, 3});
    writeScrambled(unlockFile(), "{\"sp4\":1,\"fr1\":1,\"fr3\":0}");
    open();
    take();
    pick(2);
    EXPECT_EQ(take(), (std::vector<HostCall>{{"level", "cf_click_t2", "1"}, {"ad", "2", "1"}}));
    EXPECT_EQ(QzGlobal::getInstance()->fillId, 2);
    director.runFor(1);
    EXPECT_EQ(director.runningScene(), list) << "nothing opens before the host answers";
    EXPECT_EQ(unlockFlag("fr2"), 0);

    JavaApi::javaCallback("ad", "2", "1");
    EXPECT_EQ(unlockFlag("fr2"), 1);
    EXPECT_EQ(unlockFlag("fr1"), 1) << "the other flags are kept";
    EXPECT_EQ(unlockFlag("sp4"), 1) << "the guided-drawing list's flags are kept";
    EXPECT_EQ(unlockFlag("fr3"), 0);
    director.runFrames(5);
    EXPECT_EQ(director.runningScene(), list) << "the picture opens 0.1 s after the answer";
    director.runFrames(2);
    FillColorScene* colouring = afterFade<FillColorScene>();
    ASSERT_NE(colouring, nullptr);
    EXPECT_EQ(colouring->pictureName, "frame2");

    // Listed again later, the picture shows no padlock.
    open();
    EXPECT_EQ(fill::partShowing(fill::entryOf(list, 2), "ui/icon_lock_draw.png"), nullptr);
    EXPECT_NE(fill::partShowing(fill::entryOf(list, 3), "ui/icon_lock_draw.png"), nullptr);
}

TEST_F(FillSelectSceneTest, RepeatedWatchedAnswerOpensThePictureOnce) {
    // Before the delayed opening, and during the fade that follows it.
    for (int framesBetween : {2, 18}) {
        SCOPED_TRACE(framesBetween);
        askForVideo();
        JavaApi::javaCallback("ad", "2", "1");
        int transitions = 0;
        engine::Scene* shown = director.runningScene();
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == framesBetween) JavaApi::javaCallback("ad", "2", "1");
            director.runFrames(1);
            // The fade shown so far is still alive when a second one comes, so they differ.
            if (director.runningScene() != shown && director.runningScene()->isTransition()) ++transitions;
            shown = director.runningScene();
        }
        EXPECT_EQ(transitions, 1);
        EXPECT_NE(dynamic_cast<FillColorScene*>(director.runningScene()), nullptr);
    }
}

TEST_F(FillSelectSceneTest, VideoNotWatchedUnlocksNothingAndSaysSo) {
    const std::string flags = askForVideo();
    JavaApi::javaCallback("ad", "2", "0");
    director.runFrames(5);
    EXPECT_EQ(list->getChildByTag(VkHelper::kTipTag), nullptr) << "the tip comes 0.1 s after the answer";
    director.runFrames(2);
    const engine::Node* tip = list->getChildByTag(VkHelper::kTipTag);
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(tip->children().empty());
    const auto* label = dynamic_cast<const engine::Label*>(tip->children()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), QzGlobal::getInstance()->getString("ad_load_err"));
    EXPECT_EQ(qztest::readRaw(unlockFile()), flags);
    director.runFor(1);
    EXPECT_EQ(director.runningScene(), list);
    EXPECT_TRUE(list->isFrameLock(2));
}

TEST_F(FillSelectSceneTest, AnswerArrivingAfterLeavingUnlocksNothing) {
    const std::string flags = askForVideo();
    take();
    director.runFor(0.6);  // past the carousel's and the buttons' click locks
    press("Image_back");
    ASSERT_NE(afterFade<SelectScene>(), nullptr);
    EXPECT_EQ(JavaApi::adCallback, nullptr);
    EXPECT_TRUE(qztest::wasLogged("fillselectscene::onexit"));
    int hides = 0;
    for (const HostCall& call : take()) hides += call == HostCall{"hide_ad", "3", "0"};
    EXPECT_EQ(hides, 1);

    JavaApi::javaCallback("ad", "2", "1");
    director.runFor(1);
    EXPECT_EQ(qztest::readRaw(unlockFile()), flags);
    EXPECT_NE(dynamic_cast<SelectScene*>(director.runningScene()), nullptr);
}

TEST_F(FillSelectSceneTest, BackLeadsHomeAndGalleryOpensOnItsColouringTab) {
    struct Case {
        const char* button;
        const char* sound;
        bool (*isTarget)(engine::Scene*);
        int galleryTab;  // GalleryScene::selIndex afterwards, set to 0 before
    };
    const Case cases[] = {
        {"Image_back", "music/button.mp3", [](engine::Scene* s) { return dynamic_cast<SelectScene*>(s) != nullptr; }, 0},
        {"Button_gallery", "music/book.mp3", [](engine::Scene* s) { return dynamic_cast<GalleryScene*>(s) != nullptr; },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GalleryScene::selIndex = 0;
        open();
        takeEffects();
        press(c.button);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{c.sound});
        EXPECT_EQ(GalleryScene::selIndex, c.galleryTab);
        EXPECT_TRUE(c.isTarget(afterFade<engine::Scene>()));
    }
}

}  // namespace
