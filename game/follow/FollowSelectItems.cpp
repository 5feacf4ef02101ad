// FollowSelectScene: the carousel and its cards. A picture card is its type's frame, the picture's
// small animated character (in the child's own colours once a drawing of it is saved) and, while
// the picture is locked, a padlock; a promotion card is its type's frame around the app's picture.
#include <algorithm>
#include <string>

#include "game/core/QzGlobal.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widget.h"
#include "game/follow/FollowSelectScene.h"
#include "game/widgets/CircleMenu.h"

namespace {

constexpr const char* kLock = "ui/icon_lock_draw.png";
constexpr float kLockInset = 60;
constexpr float kPreviewDrop = 120;
constexpr float kPreviewScale = 0.45f;
// The promotion picture keeps this far inside its frame, in all.
constexpr float kPromotionMargin = 20;
// The carousel leaves this much of the screen free across and up, and sits this far above centre.
constexpr float kCarouselMarginX = 200;
constexpr float kCarouselMarginY = 150;
constexpr float kCarouselRaise = 30;

std::string frameOf(int type) { return "ui/spr_spine_frame" + std::to_string(type) + ".png"; }

std::string previewBase(int number) { return "boss/spine" + std::to_string(number) + "_small"; }

// A plain node of the card size, centred on its position, with its type's frame in the middle.
engine::Node* createCard(engine::Size size, int type, int tag) {
    engine::Node* card = engine::Node::create();
    card->setContentSize(size);
    card->setAnchorPoint({0.5f, 0.5f});
    card->setTag(tag);
    engine::Sprite* frame = engine::Sprite::create(frameOf(type));
    frame->setPosition({size.width * 0.5f, size.height * 0.5f});
    card->addChild(frame);
    return card;
}

}  // namespace

void FollowSelectScene::initListView() {
    std::vector<engine::Node*> cards;
    for (int number : displayList) {
        if (number > AD_ITEM_BASE) {
            cards.push_back(createAdPreview(number));
            continue;
        }
        if (!isAnimExist(number)) {
            engine::logWarning("follow list: picture %d has no preview, not shown", number);
            continue;
        }
        engine::Node* card = createCard(itemSize, QzGlobal::getInstance()->getSpineType(number), number);
        engine::Node* preview = createPreview(number);
        if (preview) {
            card->addChild(preview);
            previews[std::to_string(number - 1)] = preview;
        }
        if (unlockList.getKey(("sp" + std::to_string(number)).c_str(), 0) == 0) card->addChild(createLock());
        cards.push_back(card);
    }

    const engine::Size size{visibleSize.width - kCarouselMarginX, visibleSize.height - kCarouselMarginY};
    carousel = CircleMenu::create(cards, size);
    carousel->setAnchorPoint({0.5f, 0.5f});
    carousel->setPosition({(visibleSize.width - size.width) * 0.5f,
                           (visibleSize.height - size.height) * 0.5f + kCarouselRaise});
    engine::findWidgetByName(rootPanel, "Panel_code")->addChild(carousel);
    carousel->setCallbackFunc(this, &FollowSelectScene::onClickItem);
    carousel->setCenterCallback(this, &FollowSelectScene::onCenterItem);
}

bool FollowSelectScene::isAnimExist(int number) {
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string page = previewBase(number) + ".png";
    return files.isFileExist(page) || files.isFileExist(files.writablePath() + "update/" + page);
}

engine::Node* FollowSelectScene::createPreview(int number) {
    const std::string base = previewBase(number);
    const engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(base + ".png")) return nullptr;

    engine::SkeletonAnimation* preview = nullptr;
    const std::string saved = QzGlobal::getInstance()->getSaveName(number, 0);
    if (engine::SettingsStore::instance().getBool(saved, false)) {
        // The saved page keeps straight alpha, as the drawing was composed.
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
        const std::string path = files.writablePath() + saved;
        preview = engine::SkeletonAnimation::create(path + ".json", path + ".atlas", 1.0f);
        engine::Image::setPNGPremultipliedAlphaEnabled(true);
    } else {
        preview = engine::SkeletonAnimation::create(base + ".json", base + ".atlas", 1.0f);
    }
    if (!preview) return nullptr;
    preview->setPosition({itemSize.width * 0.5f, itemSize.height * 0.5f - kPreviewDrop});
    preview->setScale(kPreviewScale);
    preview->setAnimation(0, "stop", false);
    return preview;
}

engine::Node* FollowSelectScene::createLock() {
    engine::Sprite* lock = engine::Sprite::create(kLock);
    lock->setPosition({itemSize.width - kLockInset, kLockInset});
    return lock;
}

engine::Node* FollowSelectScene::createAdPreview(int number) {
    const PromotionItem item = readPromotionItems(QzGlobal::jsonAnim).at(number - AD_ITEM_BASE - 1);
    engine::Node* card = createCard(itemSize, item.intype, number);
    const engine::Size frame = card->children().front()->contentSize();

    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string updated = files.writablePath() + item.img;
    engine::Sprite* picture = engine::Sprite::create(files.isFileExist(updated) ? updated : item.img);
    picture->setPosition({itemSize.width * 0.5f, itemSize.height * 0.5f});
    const engine::Size size = picture->contentSize();
    if (size.width > 0 && size.height > 0) {
        picture->setScale(std::min((frame.width - kPromotionMargin) / size.width,
                                   (frame.height - kPromotionMargin) / size.height));
    }
    card->addChild(picture);
    return card;
}
