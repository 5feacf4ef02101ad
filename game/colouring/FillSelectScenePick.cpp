// FillSelectScene: a picture picked in the carousel. An unlocked one opens at once; a locked one
// is unlocked by the advertisement the host is asked for, and the unlock is written to the unlock
// list before the picture opens.
#include <cstdint>
#include <string>

#include "game/app/SceneFlow.h"
#include "game/app/SceneMap.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"

namespace {

// The pause between the host's answer and the scene change, so the answer's own frame ends first.
constexpr float kOpenDelay = 0.1f;
// One pending opening at a time: a second answer within the pause replaces the first.
constexpr int kOpenTag = 4501;

}  // namespace

void FillSelectScene::onSelectItem(void* tag) {
    const int n = static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
    engine::logDebug("select fill %d", n);
    QzGlobal::getInstance()->fillId = n;
    if (isFrameLock(n)) {
        requestUnlock(n);
        return;
    }
    SceneMap::colouringListToPicture();
}

void FillSelectScene::requestUnlock(int n) {
    JavaApi::JavaInterface("level", "cf_click_" + tipOf(n), "1");
    VkHelper::requestUnlock(this, [this, n] { unlockOk(n); });
}

void FillSelectScene::unlockOk(int n) {
    // The host may answer the same video twice; the picture opens once.
    VkHelper::delayCall(this, kOpenDelay, [this] {
        if (SceneFlow::isShownOrComing(this)) SceneMap::colouringListToPicture();
    }, kOpenTag);
    unlocks.setKey("fr" + std::to_string(n), 1);
    // The file holds the guided-drawing list's flags too; they are in this document, so they stay.
    unlocks.saveFile(QzGlobal::getInstance()->getUnlockPath(true), true);
}

std::string FillSelectScene::tipOf(int n) const {
    return n >= 1 && n <= static_cast<int>(tips.size()) ? tips[n - 1] : "";
}
