// The gallery on the real engine with the real pack and saves laid down as the game writes them:
// each view lists exactly the saves of its number range, the tabs switch views and the gallery
// remembers the last one, free drawings and coloured pictures open full size and are deleted from
// there for good, and a guided drawing opens in the guided-drawing scene in play mode.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/SceneFixture.h"
#include "game/app/BackKey.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzSaves.h"
#include "game/core/Random.h"
#include "game/core/Thumbnails.h"
#include "game/core/VkHelper.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/UIHoldConfirm.h"

namespace {

using engine::Vec2;

constexpr std::array<std::uint8_t, 4> kRed{200, 30, 30, 255};

class GallerySceneTest : public scenes::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::setLogCapture(true);
        engine::clearCapturedLog();
    }
    void TearDown() override {
        engine::setLogCapture(false);
        SceneTest::TearDown();
    }

    GalleryScene* openGallery() {
        gallery = open<GalleryScene>();
        director.runFrames(1);  // the carousels place their items
        return gallery;
    }
    // The thumbnails asked for by the last frame, loaded in the background and shown.
    void showThumbnails() {
        engine::waitForBackgroundWork();
        director.runFrames(1);
    }

    static std::vector<int> tagsOf(const CircleMenu* menu) {
        std::vector<int> tags;
        for (const engine::Node* item : menu->items) tags.push_back(item->tag());
        return tags;
    }
    std::vector<bool> viewsShown() const {
        std::vector<bool> shown;
        for (const CircleMenu* menu : gallery->viewMenus) shown.push_back(menu->isVisible());
        return shown;
    }
    // The middle of the carousels, where the item in the middle is: (100 + 1134 / 2, 165 + 500 / 2).
    static Vec2 middleItem() { return {667, 415}; }
    // The item right of the middle one, one item width (488) further.
    static Vec2 rightItem() { return {667 + 488, 415}; }
    void tapTab(int index) {
        const engine::Rect box = gallery->tabButtons.anims[index]->boundingBox();
        tap(Vec2{box.midX(), box.midY()});
    }
    engine::Widget* detailChild(const char* name) const {
        return static_cast<engine::Widget*>(gallery->detailPanel->getChildByName(name));
    }

    GalleryScene* gallery = nullptr;
};

TEST_F(GallerySceneTest, EachViewListsTheSavesOfItsRangeInAscendingOrder) {
    for (int n : {7, 1, 3, 99, 100}) writePng(saveName(n, 1), 40, 30, kRed);
    // Every picture of the colouring catalogue (30 shipped) is listed; 31 has no picture.
    for (int n : {9, 1, 10, 30, 31}) writePng(saveName(n, 2), 40, 30, kRed);
    saveFollow(3);
    saveFollow(1);
    saveFollow(2);
    engine::SettingsStore::instance().setBool("spine2", false);  // deleted: files left, key false
    // Keys without files: shown framed but without a character; 101 is beyond the range.
    engine::SettingsStore::instance().setBool("spine100", true);
    engine::SettingsStore::instance().setBool("spine101", true);

    openGallery();
    EXPECT_EQ(tagsOf(gallery->viewMenus[0]), (std::vector<int>{1, 3, 100}));
    EXPECT_EQ(tagsOf(gallery->viewMenus[1]), (std::vector<int>{1, 3, 7, 99}));
    EXPECT_EQ(tagsOf(gallery->viewMenus[2]), (std::vector<int>{1, 9, 10, 30}));

    for (const CircleMenu* menu : gallery->viewMenus) {
        EXPECT_EQ(menu->parent(), gallery->codePanel);
        EXPECT_EQ(menu->position(), Vec2(100, 165));
        EXPECT_EQ(menu->contentSize(), engine::Size(1134, 500));
        for (const engine::Node* item : menu->items) EXPECT_EQ(item->contentSize(), engine::Size(488, 375));
    }

    // The characters wear the saved page, standing still in their group's frame.
    EXPECT_EQ(gallery->previews.size(), 2u);
    for (int n : {1, 3}) {
        SCOPED_TRACE("picture " + std::to_string(n));
        ASSERT_EQ(gallery->previews.count(std::to_string(n)), 1u);
        auto* preview = static_cast<engine::SkeletonAnimation*>(gallery->previews[std::to_string(n)]);
        EXPECT_EQ(preview->parent()->tag(), n);
        EXPECT_EQ(preview->position(), Vec2(244, 67.5f));
        EXPECT_FLOAT_EQ(preview->scale(), 0.45f);
        ASSERT_NE(preview->currentEntry(), nullptr);
        EXPECT_EQ(preview->currentEntry()->animation->name, "stop");
        EXPECT_FALSE(preview->currentEntry()->loop);
        auto* frame = static_cast<engine::Sprite*>(preview->parent()->children().front());
        const std::string frameFile =
            "ui/spr_spine_frame" + std::to_string(QzGlobal::getInstance()->getSpineType(n)) + ".png";
        EXPECT_EQ(frame->texture(), engine::TextureCache::instance().addImage(frameFile));
        EXPECT_EQ(frame->position(), Vec2(244, 187.5f));
    }
    const engine::Node* unreadable = gallery->viewMenus[0]->items.back();
    EXPECT_EQ(unreadable->childrenCount(), 1u) << "only the frame";

    EXPECT_EQ(hostCalls.front(), (scenes::HostCall{"level", "gallery", "1"}));
    EXPECT_EQ(sent({"hide_ad", "3", "0"}), 1);
}

TEST_F(GallerySceneTest, ColouredPicturesBeyondThePackAreListedWhenTheCatalogueHasThem) {
    // An imported picture is catalogue entry 31 of the update copy; 32 has no entry.
    JsonConfig catalogue;
    catalogue.loadFile("data/frame.json", true);
    rapidjson::Document& doc = catalogue.document();
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("order", 31, doc.GetAllocator()).AddMember("tip", "my_house", doc.GetAllocator());
    doc["anims"].PushBack(entry, doc.GetAllocator());
    std::filesystem::create_directories(QzGlobal::getInstance()->getUpdateDir() + "data/");
    ASSERT_TRUE(catalogue.saveFile(QzGlobal::getInstance()->getFramePath(true), true));
    for (int n : {31, 32}) writePng(saveName(n, 2), 40, 30, kRed);

    openGallery();
    EXPECT_EQ(tagsOf(gallery->viewMenus[2]), (std::vector<int>{31}));
}

TEST_F(GallerySceneTest, ThumbnailsOfTheShownViewFitTheirFrameAndFullPicturesAreNeverLoaded) {
    writePng(saveName(1, 1), 1334, 750, kRed);  // a free drawing: the whole screen
    writePng(saveName(1, 2), 300, 500, kRed);   // a coloured picture, taller than wide
    qztest::writeRaw(saveName(2, 2), "not a png");

    struct Case {
        int view;
        float margin;  // kept free inside the frame on each axis
        int otherView;
    };
    for (const Case c : {Case{1, 200, 2}, Case{2, 0, 1}}) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        GalleryScene::selIndex = c.view;
        openGallery();
        const engine::Node* item = gallery->viewMenus[c.view]->items.front();
        EXPECT_EQ(item->childrenCount(), 1u) << "the frame alone until the thumbnail is there";
        showThumbnails();
        ASSERT_EQ(item->childrenCount(), 2u);
        const engine::Size frame = item->children()[0]->contentSize();
        const engine::Rect picture = item->children()[1]->boundingBox();
        EXPECT_FLOAT_EQ(picture.midX(), 244);
        EXPECT_FLOAT_EQ(picture.midY(), 187.5f);
        EXPECT_LE(picture.size.width, frame.width - c.margin + 0.01f);
        EXPECT_LE(picture.size.height, frame.height - c.margin + 0.01f);
        const bool fillsOneAxis = std::abs(picture.size.width - (frame.width - c.margin)) < 0.01f ||
                                  std::abs(picture.size.height - (frame.height - c.margin)) < 0.01f;
        EXPECT_TRUE(fillsOneAxis) << picture.size.width << " x " << picture.size.height;
        EXPECT_EQ(gallery->viewMenus[c.otherView]->items.front()->childrenCount(), 1u) << "a hidden view loads nothing";
        // Written beside the picture for the next visit; the picture itself never became a texture.
        EXPECT_TRUE(std::filesystem::exists(Thumbnails::pathFor(saveName(1, c.view))));
        EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(saveName(1, c.view)), nullptr);
    }
    // A save that does not decode still has its item (so it can be deleted): its frame alone.
    ASSERT_EQ(tagsOf(gallery->viewMenus[2]), (std::vector<int>{1, 2}));
    EXPECT_EQ(gallery->viewMenus[2]->items.back()->childrenCount(), 1u);
}

// A soft stroke edge, yellow (250, 212, 35) at alpha 136, shows on the white page as
// (133, 113, 19) + 119 in each channel: whether saved now (straight, marked) or by an earlier
// version (premultiplied, unmarked). Multiplying a premultiplied file again would darken it.
TEST_F(GallerySceneTest, SavedPicturesShowWithoutAFringe) {
    engine::RefPtr<engine::Image> edge = new engine::Image();
    edge->release();
    const std::vector<std::uint8_t> premultiplied = [] {
        std::vector<std::uint8_t> p;
        for (int i = 0; i < 64 * 48; ++i) p.insert(p.end(), {133, 113, 19, 136});
        return p;
    }();
    ASSERT_TRUE(edge->initWithRawData(premultiplied.data(), 64, 48, true));
    ASSERT_TRUE(edge->saveToFile(saveName(1, 1)));  // as a free drawing is saved now
    std::vector<unsigned char> old;
    ASSERT_TRUE(engine::encodePng(premultiplied.data(), 64, 48, old));  // an earlier version's file
    qztest::writeRaw(saveName(2, 1), std::string(old.begin(), old.end()));
    GalleryScene::selIndex = 1;
    openGallery();

    // The carousel's thumbnails hold the same premultiplied colour (both items are near the middle).
    showThumbnails();
    for (const engine::Node* item : gallery->viewMenus[1]->items) {
        SCOPED_TRACE("thumbnail of " + std::to_string(item->tag()));
        ASSERT_EQ(item->childrenCount(), 2u);
        const auto* thumbnail = dynamic_cast<const engine::Sprite*>(item->children()[1]);
        ASSERT_NE(thumbnail, nullptr);
        ASSERT_NE(thumbnail->texture(), nullptr);
        const std::uint8_t* texel = thumbnail->texture()->data();
        EXPECT_NEAR(texel[0], 133, 1);
        EXPECT_NEAR(texel[1], 113, 1);
        EXPECT_NEAR(texel[2], 19, 1);
        EXPECT_EQ(texel[3], 136);
    }

    for (int n : {1, 2}) {
        SCOPED_TRACE(n == 1 ? "saved now" : "saved by an earlier version");
        gallery->onClickDraw(reinterpret_cast<void*>(static_cast<std::intptr_t>(n)));
        engine::RenderTexture* screen = engine::RenderTexture::create(1334, 750);
        screen->begin();
        screen->visitNode(gallery);
        screen->end();
        engine::RefPtr<engine::Image> shot = screen->newImage();
        shot->release();
        const engine::Color4B centre = shot->pixelAt(667, 375);
        EXPECT_NEAR(centre.r, 252, 1);
        EXPECT_NEAR(centre.g, 232, 1);
        EXPECT_NEAR(centre.b, 138, 1);
    }
}

// An export that cannot be written says so, and the host hears nothing to share.
TEST_F(GallerySceneTest, AnExportThatFailsSaysSo) {
    writePng(saveName(1, 1), 40, 30, kRed);
    qztest::writeRaw(tmp.file("not-a-folder"), "x");
    setenv("XDG_PICTURES_DIR", tmp.file("not-a-folder/pics").c_str(), 1);
    GalleryScene::selIndex = 1;
    openGallery();
    gallery->onClickDraw(reinterpret_cast<void*>(static_cast<std::intptr_t>(1)));
    takeEffects();
    tap(detailChild("Image_export"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!gallery->getChildByTag(VkHelper::kTipTag) && std::chrono::steady_clock::now() < deadline) {
        director.mainLoop();
        std::this_thread::yield();
    }
    unsetenv("XDG_PICTURES_DIR");
    const engine::Node* tip = gallery->getChildByTag(VkHelper::kTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(tip->children().at(0))->string(),
              QzGlobal::getInstance()->getString("exportfail"));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{"voice/en/exportfail.mp3", QzSaves::kNotSavedSound}));
    for (const scenes::HostCall& call : hostCalls) EXPECT_NE(call[0], "share");
}

TEST_F(GallerySceneTest, TabsShowOneViewAndTheLastOneIsShownNextTime) {
    GalleryScene::selIndex = 2;
    openGallery();
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(gallery->tabButtons.selected, 2);
    EXPECT_EQ(gallery->tabButtons.anims[2]->currentEntry()->animation->name, "anim2");
    EXPECT_FLOAT_EQ(gallery->tabButtons.anims[0]->scale(), 0.5f);

    for (int tab : {0, 1}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        tapTab(tab);
        std::vector<bool> expected(3, false);
        expected[tab] = true;
        EXPECT_EQ(viewsShown(), expected);
        EXPECT_EQ(GalleryScene::selIndex, tab);
    }
    // A touch that hits no tab changes nothing.
    tap(Vec2{40, 40});
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, true, false}));

    openGallery();
    EXPECT_EQ(viewsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(gallery->tabButtons.selected, 1);
}

struct DetailCase {
    int view;  // 1 free drawings, 2 coloured pictures
    const char* what;
};
void PrintTo(const DetailCase& c, std::ostream* out) { *out << c.what; }

class GalleryDetailTest : public GallerySceneTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(GalleryDetailTest, OpensFullSizeClosesWithoutHarmAndDeletesForGood) {
    const int kind = GetParam().view;
    writePng(saveName(2, kind), 64, 48, kRed);
    writePng(saveName(5, kind), 64, 48, kRed);
    const std::string colours2 = files.writablePath() + "savecolor2";
    const std::string colours5 = files.writablePath() + "savecolor5";
    qztest::writeRaw(colours2, "{\"pics\":[]}");
    qztest::writeRaw(colours5, "{\"pics\":[]}");
    GalleryScene::selIndex = kind;
    openGallery();
    EXPECT_FALSE(gallery->detailPanel->isVisible());
    EXPECT_FALSE(gallery->detailPanel->isEnabled());
    EXPECT_EQ(gallery->detailPanel->localZOrder(), 500);

    auto openMiddle = [&] {
        tap(middleItem());
        ASSERT_TRUE(gallery->detailPanel->isVisible());
        EXPECT_TRUE(gallery->detailPanel->isEnabled());
        EXPECT_EQ(gallery->detailKind, kind);
        EXPECT_EQ(gallery->detailNumber, 2);
        auto* view = static_cast<engine::Sprite*>(gallery->detailPanel->getChildByName("Sprite_view"));
        EXPECT_EQ(view->contentSize(), engine::Size(64, 48)) << "full size";
        EXPECT_EQ(view->position(), Vec2(667, 375));
        EXPECT_EQ(view->texture(), engine::TextureCache::instance().getTextureForKey(saveName(2, kind)));
        EXPECT_TRUE(qztest::wasLogged("select fill 2"));
    };
    openMiddle();

    // The back arrow only closes the panel.
    tap(detailChild("Image_view_back"));
    EXPECT_FALSE(gallery->detailPanel->isVisible());
    EXPECT_FALSE(gallery->detailPanel->isEnabled());
    EXPECT_EQ(tagsOf(gallery->viewMenus[kind]), (std::vector<int>{2, 5}));
    EXPECT_TRUE(files.isFileExist(saveName(2, kind)));

    director.runFor(0.5);  // the carousel takes taps on its middle item again
    openMiddle();
    // Deleting asks first. A quick tap on the tick, or the cross, keeps the work; while the question
    // is open nothing behind it reacts.
    tap(detailChild("Image_delete"));
    auto* ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(gallery));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, 0.3);
    EXPECT_EQ(UIDialog::openOn(gallery), ask);
    EXPECT_FLOAT_EQ(ask->progress(), 0.0f) << "let go early, the ring empties";
    tap(detailChild("Image_view_back"));
    EXPECT_TRUE(gallery->detailPanel->isVisible()) << "the panel behind the question took a tap";
    tap(ask->cancelButton);
    EXPECT_EQ(UIDialog::openOn(gallery), nullptr);
    EXPECT_TRUE(gallery->detailPanel->isVisible());
    EXPECT_TRUE(files.isFileExist(saveName(2, kind)));
    // The back key answers the question "no" too, and goes no further.
    tap(detailChild("Image_delete"));
    ASSERT_NE(UIDialog::openOn(gallery), nullptr);
    EXPECT_TRUE(BackKey::press());
    EXPECT_EQ(UIDialog::openOn(gallery), nullptr);
    EXPECT_TRUE(gallery->detailPanel->isVisible());
    EXPECT_TRUE(files.isFileExist(saveName(2, kind)));
    EXPECT_EQ(tagsOf(gallery->viewMenus[kind]), (std::vector<int>{2, 5}));

    // Held until the ring is full, the tick deletes it.
    tap(detailChild("Image_delete"));
    ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(gallery));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    EXPECT_EQ(UIDialog::openOn(gallery), nullptr);
    EXPECT_FALSE(gallery->detailPanel->isVisible());
    EXPECT_FALSE(gallery->detailPanel->isEnabled());
    EXPECT_EQ(tagsOf(gallery->viewMenus[kind]), std::vector<int>{5});
    EXPECT_FALSE(files.isFileExist(saveName(2, kind)));
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(saveName(2, kind)), nullptr);
    EXPECT_TRUE(files.isFileExist(saveName(5, kind)));
    // A coloured picture takes its colours along, so colouring it again starts blank.
    EXPECT_EQ(files.isFileExist(colours2), kind == 1);
    EXPECT_TRUE(files.isFileExist(colours5));
    const int other = kind == 1 ? 2 : 1;
    EXPECT_EQ(tagsOf(gallery->viewMenus[other]), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Views, GalleryDetailTest,
                         ::testing::Values(DetailCase{1, "FreeDrawing"}, DetailCase{2, "ColouredPicture"}),
                         [](const ::testing::TestParamInfo<DetailCase>& info) { return info.param.what; });

TEST_F(GallerySceneTest, GuidedDrawingComesAliveInTheMiddleOpensInPlayModeAndIsDeletedThere) {
    saveFollow(2);
    saveFollow(4);
    openGallery();
    EXPECT_EQ(viewsShown(), (std::vector<bool>{true, false, false}));

    // A side item is brought to the middle; arriving there it plays its little act once.
    tap(rightItem());
    director.runFor(0.5);
    CircleMenu* menu = gallery->viewMenus[0];
    ASSERT_FALSE(menu->autoMoving);
    EXPECT_EQ(menu->centerNode->tag(), 4);
    auto playing = [&](const char* n) {
        return static_cast<engine::SkeletonAnimation*>(gallery->previews[n])->currentEntry();
    };
    EXPECT_EQ(playing("4")->animation->name, "anim1");
    EXPECT_FALSE(playing("4")->loop);
    EXPECT_EQ(playing("2")->animation->name, "stop");

    tap(middleItem());
    EXPECT_TRUE(FollowScene::playMode);
    EXPECT_TRUE(FollowScene::backGallery);
    EXPECT_EQ(QzGlobal::getInstance()->followId, 4);
    FollowScene* follow = afterFade<FollowScene>();
    ASSERT_NE(follow, nullptr);

    // Deleted there (the question answered by holding the tick), it is gone from the gallery that
    // comes back; the other one stays.
    director.runFor(0.5);
    tap(engine::findWidgetByName(follow->rootPanel, "Image_delete"));
    auto* ask = dynamic_cast<UIHoldConfirm*>(UIDialog::openOn(follow));
    ASSERT_NE(ask, nullptr);
    hold(ask->confirmButton, UIHoldConfirm::kHoldSeconds + 0.1);
    gallery = afterFade<GalleryScene>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(tagsOf(gallery->viewMenus[0]), std::vector<int>{2});
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("spine4", true));
}

// The full-screen advertisement goes out on the entries whose draw of 1 ... 10 is 5 or less.
TEST_F(GallerySceneTest, EntryAsksForTheFullScreenAdvertisementOnAboutHalfTheVisits) {
    int asked = 0;
    for (long seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The draws in the order the gallery makes them: the tabs' first hop delay, then the ad.
        Random::get(0, 0);
        srand48(seed);
        Random::get(2, 4);
        const bool expected = Random::get(1, 10) <= 5;
        srand48(seed);
        hostCalls.clear();
        openGallery();
        EXPECT_EQ(sent({"ad", "1", "0"}), expected ? 1 : 0);
        EXPECT_EQ(sent({"hide_ad", "3", "0"}), 1);
        asked += expected;
    }
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 12);
}

}  // namespace
