// FollowSelectScene: set-up from the catalogue, the buttons, the splash wait, and the entry and
// exit hooks (the level events, the advertisement events, the first content update).
#include "game/follow/FollowSelectScene.h"

#include <algorithm>

#include "game/app/BackKey.h"
#include "game/app/SceneFlow.h"
#include "game/app/SceneMap.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/gallery/GalleryScene.h"
#include "game/home/SelectScene.h"
#include "game/update/QzAssetMgr.h"
#include "game/widgets/SpriteButton.h"

namespace {

constexpr const char* kMusic = "music/bgm.mp3";
constexpr const char* kEntrySound = "music/enter_select.mp3";
constexpr float kEntrySoundDelay = 0.7f;
// The sort button lit when the list comes up, without moving the carousel.
constexpr int kFirstSortButton = 2;

bool splashOver() { return engine::SettingsStore::instance().getBool("splash_over", false); }

}  // namespace

int FollowSelectScene::waitSplash = 0;
bool FollowSelectScene::firstLoad = true;
bool FollowSelectScene::firstEnter = true;
bool FollowSelectScene::firstReenter = true;

FollowSelectScene* FollowSelectScene::create() { return engine::createAutoreleased<FollowSelectScene>(); }

// The update manager's window hangs on this scene, which still holds its layout here, so the
// buttons of this scene survive the sweep and those of scenes gone before are freed.
FollowSelectScene::~FollowSelectScene() {
    delete updateManager;
    SpriteButton::releaseAll();
}

bool FollowSelectScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();

    engine::Node* layout = engine::LayoutLoader::load("follow_select_scene.csb");
    if (!layout) return false;
    std::vector<std::string> needed = numberedWidgets("Image_sort", UISortBtn::kCount);
    needed.insert(needed.end(), {"Panel_root", "Panel_code", "Image_back", "Button_gallery"});
    if (!layoutHasWidgets(layout, "follow_select_scene.csb", needed)) return false;
    rootPanel = engine::findWidgetByName(layout, "Panel_root");
    addChild(layout);

    initData();
    initUI();
    initBtns();

    // A list made after the splash has ended plays its entry sound again.
    if (waitSplash == 2 && splashOver()) waitSplash = 1;
    scheduleUpdate();

    if (firstEnter) {
        firstEnter = false;
        JavaApi::JavaInterface("level", "enter_selectfd", "1");
    } else if (!SelectScene::firstEnter && firstReenter) {
        firstReenter = false;
        JavaApi::JavaInterface("level", "follow_draw", "1");
    }
    return true;
}

void FollowSelectScene::initData() {
    QzGlobal* global = QzGlobal::getInstance();
    global->initDataOnce();
    global->loadData();
    unlockList.loadFile(global->getUnlockPath(false), true);

    const FollowCatalogue catalogue = readFollowCatalogue(QzGlobal::jsonAnim);
    sortOrder = catalogue.sortOrder;
    tips = catalogue.tips;
    for (const S_ANIM& entry : catalogue.pictures) typeBuckets[entry.type - 1].push_back(entry);

    if (sortOrder.empty()) {
        insertNewGame();
        return;
    }
    for (int bucket : sortOrder) {
        std::stable_sort(typeBuckets[bucket].begin(), typeBuckets[bucket].end(),
                         [](const S_ANIM& a, const S_ANIM& b) { return a.order < b.order; });
    }
    insertNewGame();
    for (int bucket : sortOrder) {
        for (const S_ANIM& entry : typeBuckets[bucket]) displayList.push_back(entry.id);
    }
    setInitList(catalogue.middle);
}

void FollowSelectScene::insertNewGame() {
    const std::vector<PromotionItem> items = readPromotionItems(QzGlobal::jsonAnim);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!isPromotionListed(items[i])) continue;
        S_ANIM entry;
        entry.type = static_cast<std::int16_t>(items[i].intype);
        entry.id = AD_ITEM_BASE + 1 + static_cast<int>(i);
        typeBuckets[items[i].intype - 1].push_back(entry);
    }
}

// A "middle" outside the list would point at no card: the list then starts at its first card,
// and the sort row counts from there.
void FollowSelectScene::setInitList(int first) {
    const int count = static_cast<int>(displayList.size());
    if (first < 1 || first > count) {
        if (count > 0)
            engine::logWarning("follow list: middle %d outside 1 ... %d, starting at 1", first, count);
        first = 1;
    }
    std::rotate(displayList.begin(), displayList.begin() + (first - 1), displayList.end());
    middle = first;
}

void FollowSelectScene::initUI() {
    itemSize = {450, 375};
    initListView();
    sortButtons.init(rootPanel);
    sortButtons.onSort = [this](int type) { onClickSort(type); };
    sortButtons.onClickBtn(kFirstSortButton, true);
}

void FollowSelectScene::initBtns() {
    BackKey::pressButtonOnBack(this, new SpriteButton(engine::findWidgetByName(rootPanel, "Image_back"),
                                                      [] { SceneMap::backToHome(); }));
    SpriteButton* gallery = new SpriteButton(engine::findWidgetByName(rootPanel, "Button_gallery"), [] {
        GalleryScene::selIndex = 0;
        SceneMap::guidedListToGallery();
    });
    gallery->clickSound = "music/book.mp3";
}

// A list on its way out leaves the splash wait to the list that follows, or it would take that
// list's entry sound with it.
void FollowSelectScene::update(float) {
    if (!SceneFlow::isShownOrComing(this)) return;
    switch (waitSplash) {
        case 0:
            if (splashOver()) waitSplash = 1;
            break;
        case 1: {
            VkHelper::delayCall(this, kEntrySoundDelay, [] { VkHelper::playEffect(kEntrySound, false); });
            QzGlobal* global = QzGlobal::getInstance();
            if (global->curMusic != kMusic) {
                VkHelper::playMusic(kMusic);
                global->curMusic = kMusic;
            }
            waitSplash = 2;
            break;
        }
        default:
            break;
    }
}

// A rewarded video answered after the child has left unlocks nothing.
void FollowSelectScene::onExit() {
    Scene::onExit();
    JavaApi::adCallback = nullptr;
    VkHelper::stopEffect(-1);
}

void FollowSelectScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    if (firstLoad) {
        firstLoad = false;
        updateManager = new QzAssetMgr();
        updateManager->init(this);
        updateManager->onFinished = [] {
            FollowSelectScene* fresh = SceneMap::guidedListAfresh();
            if (fresh) VkHelper::addTextTip("update_ok", fresh);
        };
        updateManager->start();
    }
    JavaApi::JavaInterface("preload_video", "0", "0");
    JavaApi::JavaInterface("hide_ad", "3", "0");
}
