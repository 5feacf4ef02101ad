// GalleryScene: the three views. Each probes its range of save numbers and puts one framed item per
// save, in ascending number, into its carousel; the follow view's items carry the saved character,
// which opens in the guided-drawing scene in play mode.
#include <algorithm>
#include <string>
#include <vector>

#include "game/app/SceneMap.h"
#include "game/colouring/ColouringSave.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/widgets/ThumbnailsNearScreen.h"
#include "game/widgets/CircleMenu.h"

namespace {

constexpr const char* kDrawFrame = "ui/spr_spine_frame.png";
// The free drawings are the whole screen with a transparent page; they keep a margin inside the
// frame. The coloured pictures fill it.
constexpr float kDrawMargin = 200.0f;
constexpr float kPreviewScale = 0.45f;
constexpr float kPreviewDrop = 120.0f;

// The highest colouring save number there can be: one per catalogue entry (imported pictures and
// updates add entries), and at least the shipped range, so no coloured picture goes unlisted.
int lastFillNumber() {
    JsonConfig catalogue;
    catalogue.loadFile(QzGlobal::getInstance()->getFramePath(), true);
    const rapidjson::Value& anims = catalogue.get("anims");
    const int entries = anims.IsArray() ? static_cast<int>(anims.Size()) : 0;
    return std::max(entries, GalleryScene::kLastFill);
}

}  // namespace

engine::Node* GalleryScene::makeItem(int n, const std::string& frame) const {
    engine::Node* item = engine::Node::create();
    item->setContentSize(itemSize);
    item->setAnchorPoint({0.5f, 0.5f});
    item->setTag(n);
    engine::Sprite* frameSprite = engine::Sprite::create(frame);
    frameSprite->setPosition(itemSize.width / 2, itemSize.height / 2);
    frameSprite->setScale(frameScale);
    item->addChild(frameSprite);
    return item;
}

// A saved file that does not decode shows its frame alone, and can still be deleted.
engine::Node* GalleryScene::makePictureItem(int n, const std::string& file, float margin) const {
    engine::Node* item = makeItem(n, kDrawFrame);
    const engine::Size frame = item->children().front()->contentSize();
    shownFiles.push_back(file);
    // The picture's thumbnail, loaded in the background while the item is on screen.
    thumbnails->add(item, file, {(frame.width - margin) * frameScale, (frame.height - margin) * frameScale});
    return item;
}

CircleMenu* GalleryScene::addMenu(const std::vector<engine::Node*>& items) {
    const float w = visibleSize.width - 200, h = visibleSize.height - 250;
    CircleMenu* menu = CircleMenu::create(items, {w, h});
    menu->setAnchorPoint({0.5f, 0.5f});
    menu->setPosition((visibleSize.width - w) * 0.5f, (visibleSize.height - h) * 0.5f + menuOffsetY);
    codePanel->addChild(menu);
    return menu;
}

void GalleryScene::initDrawView() {
    QzGlobal* global = QzGlobal::getInstance();
    std::vector<engine::Node*> items;
    for (int n = 1; n <= kLastDraw; ++n) {
        const std::string file = global->getSaveName(n, 1);
        if (engine::FileUtils::instance().isFileExist(file))
            items.push_back(makePictureItem(n, file, kDrawMargin));
    }
    viewMenus[1] = addMenu(items);
    viewMenus[1]->setCallbackFunc(this, &GalleryScene::onClickDraw);
}

void GalleryScene::initFillView() {
    QzGlobal* global = QzGlobal::getInstance();
    std::vector<engine::Node*> items;
    const int last = lastFillNumber();
    for (int n = 1; n <= last; ++n) {
        ColouringSave::settle(n);
        const std::string file = global->getSaveName(n, 2);
        if (engine::FileUtils::instance().isFileExist(file)) items.push_back(makePictureItem(n, file, 0));
    }
    viewMenus[2] = addMenu(items);
    viewMenus[2]->setCallbackFunc(this, &GalleryScene::onClickFill);
}

void GalleryScene::initFollowView() {
    QzGlobal* global = QzGlobal::getInstance();
    const std::string& writable = engine::FileUtils::instance().writablePath();
    std::vector<engine::Node*> items;
    for (int n = 1; n <= kLastFollow; ++n) {
        const std::string name = global->getSaveName(n, 0);
        if (!engine::SettingsStore::instance().getBool(name, false)) continue;
        engine::Node* item =
            makeItem(n, "ui/spr_spine_frame" + std::to_string(global->getSpineType(n)) + ".png");
        // The page is the child's drawing composed with its exact colours: it is read as stored.
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
        engine::SkeletonAnimation* preview =
            engine::SkeletonAnimation::create(writable + name + ".json", writable + name + ".atlas", 1.0f);
        engine::Image::setPNGPremultipliedAlphaEnabled(true);
        if (preview) {
            preview->setAnimation(0, "stop", false);
            preview->setPosition(itemSize.width * 0.5f, itemSize.height * 0.5f - kPreviewDrop);
            preview->setScale(kPreviewScale);
            item->addChild(preview);
            previews[std::to_string(n)] = preview;
        }
        items.push_back(item);
    }
    viewMenus[0] = addMenu(items);
    viewMenus[0]->setCallbackFunc(this, &GalleryScene::onClickFollow);
    viewMenus[0]->setCenterCallback(this, &GalleryScene::onCenterFollow);
}

void GalleryScene::onClickFollow(void* tag) {
    FollowScene::playMode = true;
    FollowScene::backGallery = true;
    QzGlobal::getInstance()->followId = saveNumber(tag);
    SceneMap::galleryToGuidedPlay();
}

void GalleryScene::onCenterFollow(void* tag) {
    const auto preview = previews.find(std::to_string(saveNumber(tag)));
    if (preview == previews.end()) return;
    static_cast<engine::SkeletonAnimation*>(preview->second)->setAnimation(0, "anim1", false);
}
