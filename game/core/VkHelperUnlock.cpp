// VkHelper: the advertisement that unlocks a picture, shared by both picture lists.
#include "game/core/JavaApi.h"
#include "game/core/VkHelper.h"

namespace {

// The tip waits for the answer's own frame to end.
constexpr float kTipDelay = 0.1f;

}  // namespace

void VkHelper::requestUnlock(engine::Node* scene, std::function<void()> unlock) {
    switch (AD_VERSION) {
        case 2:
            JavaApi::adCallback = [scene, unlock](bool watched) {
                if (watched) {
                    unlock();
                    return;
                }
                delayCall(scene, kTipDelay, [scene] {
                    addTextTip("ad_load_err", scene);
                });
            };
            JavaApi::JavaInterface("ad", "2", "1");
            break;
        case 1:
            JavaApi::adCallback = [unlock](bool) { unlock(); };
            JavaApi::JavaInterface("ad", "1", "1");
            break;
        default:
            unlock();
    }
}
