// FollowSelectScene: what the child's taps do. A picture opens for drawing, or, while locked, asks
// the host for a rewarded video whose answer unlocks it for good; a promotion card hands its link
// to the host; the sort row centres a type's first card.
#include <cstdint>
#include <string>

#include "game/app/SceneFlow.h"
#include "game/app/SceneMap.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/follow/FollowScene.h"
#include "game/follow/FollowSelectScene.h"
#include "game/widgets/CircleMenu.h"
#include "game/widgets/UIParentGate.h"

namespace {

constexpr float kAnswerDelay = 0.1f;

int numberOf(void* tag) { return static_cast<int>(reinterpret_cast<std::intptr_t>(tag)); }

std::string unlockKey(int number) { return "sp" + std::to_string(number); }

}  // namespace

void FollowSelectScene::onClickSort(int type) {
    engine::logDebug("on click %d", type);
    if (displayList.empty()) return;
    carousel->moveToItem(getTypeIndex(type) + 1);
}

int FollowSelectScene::getTypeIndex(int type) {
    const int before = type >= 1 && type <= kFollowTypeCount ? type - 1 : kFollowTypeCount;
    int first = 0;
    for (int bucket = 0; bucket < before; ++bucket) first += static_cast<int>(typeBuckets[bucket].size());
    int index = first - middle + 1;
    if (index < 0) index += static_cast<int>(displayList.size());
    return index;
}

void FollowSelectScene::onClickItem(void* tag) {
    const int number = numberOf(tag);
    if (number > AD_ITEM_BASE) {
        onClickAd(number);
        return;
    }
    engine::logDebug("select fill %d", number);
    const bool unlocked = unlockList.getKey(unlockKey(number).c_str(), 0) != 0;
    QzGlobal::getInstance()->followId = number;
    FollowScene::backGallery = false;
    FollowScene::playMode = false;
    if (unlocked) {
        SceneMap::guidedListToCharacter();
        return;
    }
    JavaApi::JavaInterface("level", "fd_click_" + tips[number - 1], "1");
    VkHelper::requestUnlock(this, [this, number] { unlockOk(number); });
}

// The host may answer the same video twice; the picture opens once.
void FollowSelectScene::unlockOk(int number) {
    VkHelper::delayCall(this, kAnswerDelay, [this] {
        if (SceneFlow::isShownOrComing(this)) SceneMap::guidedListToCharacter();
    });
    unlockList.setKey(unlockKey(number), 1);
    unlockList.saveFile(QzGlobal::getInstance()->getUnlockPath(true), true);
}

void FollowSelectScene::onCenterItem(void* tag) {
    const int number = numberOf(tag);
    engine::logDebug("select fill %d", number);
    if (number >= AD_ITEM_BASE) return;
    auto preview = previews.find(std::to_string(number - 1));
    if (preview != previews.end())
        static_cast<engine::SkeletonAnimation*>(preview->second)->setAnimation(0, "anim1", false);
}

// A promotion item points out of the game: a grown-up passes the gate first.
void FollowSelectScene::onClickAd(int number) {
    const int n = number - AD_ITEM_BASE;
    const PromotionItem item = readPromotionItems(QzGlobal::jsonAnim).at(n - 1);
    UIParentGate::guard(this, [url = item.url, n] {
        JavaApi::JavaInterface("url", url, "");
        JavaApi::JavaInterface("level", "ad" + std::to_string(n), "0");
    });
}
