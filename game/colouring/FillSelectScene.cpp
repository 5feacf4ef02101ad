// FillSelectScene: set-up, the carousel of pictures with their previews and padlocks, the back
// and gallery buttons, and the host events of a visit.
#include "game/colouring/FillSelectScene.h"

#include <algorithm>
#include <string>

#include "game/app/BackKey.h"
#include "game/app/SceneMap.h"
#include "game/colouring/ColouringSave.h"
#include "game/core/JavaApi.h"
#include "game/core/LayoutCheck.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "game/gallery/GalleryScene.h"
#include "game/home/SelectScene.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/SpriteButton.h"
#include "game/widgets/ThumbnailsNearScreen.h"

namespace {

constexpr const char* kMusic = "music/bgm.mp3";
constexpr const char* kFrame = "ui/spr_spine_frame.png";
constexpr const char* kLock = "ui/icon_lock_draw.png";
constexpr const char* kGallerySound = "music/book.mp3";
constexpr int kGalleryColouringTab = 2;
// The preview keeps at least this far inside the frame on every side.
constexpr float kPreviewMargin = 60;
constexpr float kLockInset = 60;
constexpr int kLockZ = 1;  // over the preview, which arrives later

// A missing member, or one that is not an int, reads as 0, so a catalogue entry without a usable
// "order" sorts ahead of those with positive values.
int intMember(const rapidjson::Value& entry, const char* name) {
    return entry.IsObject() && entry.HasMember(name) && entry[name].IsInt() ? entry[name].GetInt() : 0;
}

std::string stringMember(const rapidjson::Value& entry, const char* name) {
    return entry.IsObject() && entry.HasMember(name) && entry[name].IsString() ? entry[name].GetString() : "";
}

}  // namespace

bool FillSelectScene::firstEnter = true;

FillSelectScene* FillSelectScene::create() { return engine::createAutoreleased<FillSelectScene>(); }

FillSelectScene::~FillSelectScene() { SpriteButton::releaseAll(); }

// The widget check comes first because the later steps use the widgets they find by name without
// testing them. initData has to run before initUI, which builds the carousel from the sorted
// items.
bool FillSelectScene::init() {
    if (!Scene::init()) return false;
    visibleSize = engine::Director::instance().visibleSize();

    engine::Node* layout = engine::LayoutLoader::load("fill_select_scene.csb");
    if (!layout || !layoutHasWidgets(layout, "fill_select_scene.csb",
                                     {"Panel_root", "Panel_code", "Image_back", "Button_gallery"}))
        return false;
    rootPanel = engine::findWidgetByName(layout, "Panel_root");
    addChild(layout);

    initData();
    initUI();
    initBtns();

    // Reached only when set-up has succeeded, so a failed attempt does not use up the one event of
    // the process.
    if (firstEnter) {
        firstEnter = false;
        JavaApi::JavaInterface("level", "color_fill", "1");
    }
    return true;
}

void FillSelectScene::initData() {
    QzGlobal* global = QzGlobal::getInstance();
    unlocks.loadFile(global->getUnlockPath(false), true);
    catalogue.loadFile(global->getFramePath(), true);

    const rapidjson::Value& anims = catalogue.get("anims");
    // Without an "anims" array both items and tips stay empty, and the carousel gets no entries.
    if (!anims.IsArray()) return;
    for (rapidjson::SizeType k = 0; k < anims.Size(); ++k) {
        // The index is recorded before sorting because it is the only way back from a list
        // position to the picture. The fifth entry, with the lowest order, moves to the front but
        // keeps index 4: it is still picture 5, and its tip is still tips[4], as tips is never
        // sorted.
        items.push_back({static_cast<int>(k), intMember(anims[k], "order")});
        tips.push_back(stringMember(anims[k], "tip"));
    }
    // Stable, so pictures of equal order keep their catalogue order from one visit to the next.
    std::stable_sort(items.begin(), items.end(),
                     [](const S_FILL_DATA& a, const S_FILL_DATA& b) { return a.order < b.order; });
}

void FillSelectScene::initUI() {
    // Set before initListView, since createItem and createLock place everything by this size.
    itemSize = {488, 375};
    initListView();

    QzGlobal* global = QzGlobal::getInstance();
    // The current track is noted in the global object, which outlives the scene, so coming back
    // while this track is the noted one does not start it again.
    if (global->curMusic != kMusic) {
        VkHelper::playMusic(kMusic);
        global->curMusic = kMusic;
    }
}

std::string FillSelectScene::previewFile(int n) {
    const engine::FileUtils& files = engine::FileUtils::instance();
    // Comes before the lookup, so that the existence test below sees the save as settle leaves it.
    ColouringSave::settle(n);
    const std::string saved = QzGlobal::getInstance()->getSaveName(n, 2);
    if (files.isFileExist(saved)) return saved;
    const std::string outline = "gaming/frame" + std::to_string(n) + ".png";
    // The empty string tells initListView to leave the picture out.
    return files.isFileExist(outline) ? outline : "";
}

engine::Node* FillSelectScene::createItem(int n, const std::string& preview, ThumbnailsNearScreen* previews) const {
    engine::Node* item = engine::Node::create();
    item->setAnchorPoint({0.5f, 0.5f});
    item->setContentSize(itemSize);
    // The tag carries the picture number, not the list position. onSelectItem gets it back from
    // the carousel and uses it for the lock test and the tip.
    item->setTag(n);
    const engine::Vec2 centre{itemSize.width * 0.5f, itemSize.height * 0.5f};

    engine::Sprite* frame = engine::Sprite::create(kFrame);
    frame->setPosition(centre);
    item->addChild(frame);

    // A save is read as a saved picture (earlier versions stored it premultiplied), an outline as
    // the standard file it is.
    const bool saved = preview == QzGlobal::getInstance()->getSaveName(n, 2);
    // The margin is taken off twice per axis, once for each side: a frame of 488 by 375 would
    // leave 368 by 255 for the preview.
    const engine::Size room{frame->contentSize().width - 2 * kPreviewMargin,
                            frame->contentSize().height - 2 * kPreviewMargin};
    previews->add(item, preview, room, saved ? engine::UnmarkedPng::premultiplied : engine::UnmarkedPng::straight);

    // The lock state is read once, while the item is being built; a later change of the flag does
    // not touch the padlock.
    if (isFrameLock(n)) item->addChild(createLock(), kLockZ);
    return item;
}

// The thumbnail loader joins the scene before any item registers its preview with it. Items are
// made in sorted order, and a picture without a file is skipped without renumbering the others.
void FillSelectScene::initListView() {
    auto* previews = ThumbnailsNearScreen::create();
    addChild(previews);
    std::vector<engine::Node*> entries;
    for (const S_FILL_DATA& record : items) {
        const int n = record.index + 1;
        const std::string preview = previewFile(n);
        if (preview.empty()) {
            engine::log("FILL: picture %d has no outline and no save; left out of the list", n);
            continue;
        }
        entries.push_back(createItem(n, preview, previews));
    }

    CircleMenu* menu = CircleMenu::create(entries, visibleSize);
    // init does not look at the outcome, so without a menu the scene still opens, with its back
    // and gallery buttons working.
    if (!menu) return;
    menu->setAnchorPoint({0.5f, 0.5f});
    menu->setPosition({0, 0});
    engine::findWidgetByName(rootPanel, "Panel_code")->addChild(menu, 1);
    menu->setCallbackFunc(this, &FillSelectScene::onSelectItem);
}

engine::Node* FillSelectScene::createLock() const {
    engine::Sprite* lock = engine::Sprite::create(kLock);
    // Measured from the item's lower left corner: 488 - 60 puts the padlock at x 428, y 60.
    lock->setPosition({itemSize.width - kLockInset, kLockInset});
    return lock;
}

void FillSelectScene::initBtns() {
    BackKey::pressButtonOnBack(this, new SpriteButton(engine::findWidgetByName(rootPanel, "Image_back"),
                                                      [] { SceneMap::backToHome(); }));
    auto* gallery = new SpriteButton(engine::findWidgetByName(rootPanel, "Button_gallery"), [] {
        GalleryScene::selIndex = kGalleryColouringTab;
        SceneMap::colouringListToGallery();
    });
    gallery->clickSound = kGallerySound;
}

// The default of 0 makes a missing flag, a value that is not an int and an unlock list that could
// not be loaded all count as locked. unlockOk stores 1 under the same key, "fr7" for picture 7.
bool FillSelectScene::isFrameLock(int n) const { return unlocks.getKey(("fr" + std::to_string(n)).c_str(), 0) == 0; }

// The "ad" request is paired with "hide_ad" in onExit, both with "3", so the two have to change
// together.
void FillSelectScene::onEnter() {
    Scene::onEnter();
    engine::logDebug("fillselectscene::onenter");
    JavaApi::JavaInterface("ad", "3", "0");
}

void FillSelectScene::onExit() {
    Scene::onExit();
    // The callback is static and would otherwise outlive this scene; once it is empty,
    // javaCallback drops the host's answer.
    JavaApi::adCallback = nullptr;
    engine::logDebug("fillselectscene::onexit");
    JavaApi::JavaInterface("hide_ad", "3", "0");
}
