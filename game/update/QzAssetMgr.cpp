// QzAssetMgr: the update window, the reaction to each update event, and the retry limit.
#include "game/update/QzAssetMgr.h"

#include "game/app/BackKey.h"
#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "engine/update/UpdateEventListener.h"
#include "engine/update/UpdateManager.h"
#include "game/update/UpdateContentCheck.h"
#include "game/widgets/SpriteButton.h"

namespace {

using Code = engine::UpdateEvent::Code;

// A question nobody answers, or a download that has not really begun, should not hold the
// picture list behind the window for longer than this.
constexpr float kWatchdogSeconds = 7.0f;
// Attempts after which the update gives up: the failed assets are retried after the first four
// failures and not after the fifth.
constexpr int kRetriedFailures = 4;

void tipUpdateError(engine::Node* host) {
    VkHelper::addTextTip("update_err", host);
}

}  // namespace

int QzAssetMgr::failCount = 0;

QzAssetMgr::QzAssetMgr() = default;

QzAssetMgr::~QzAssetMgr() {
    if (listener) engine::Director::instance().eventDispatcher().removeEventListener(listener.get());
    // Releasing the manager abandons a download in progress; no event comes after this.
    listener.reset();
    manager.reset();
}

void QzAssetMgr::init(engine::Node* hostNode) {
    host = hostNode;
    engine::UpdateOptions options;
    options.ownFiles = gameOwnUpdateFiles();
    options.check = checkUpdatedContent;
    manager = engine::UpdateManager::create("data/project.manifest",
                                            engine::FileUtils::instance().writablePath() + "update", options);
}

void QzAssetMgr::initUI() {
    // A damaged window (which an update could bring) means no window: the update still runs, and
    // what it reports is logged and shown as tips.
    window = engine::LayoutLoader::load("update_window.csb");
    windowRoot = window ? engine::findWidgetByName(window, "Panel_root") : nullptr;
    progressBar =
        windowRoot ? dynamic_cast<engine::LoadingBar*>(engine::findWidgetByName(windowRoot, "LoadingBar_1"))
                   : nullptr;
    bool complete = progressBar != nullptr;
    for (const char* name :
         {"Image_confirm", "Image_cancel", "Image_tipask", "Image_tipwait", "Image_loadbg"})
        complete = complete && engine::findWidgetByName(windowRoot, name) != nullptr;
    if (!complete) {
        engine::logWarning(
            "UPDATE: update_window.csb is missing or incomplete, the update runs without its window");
        window = nullptr;
        windowRoot = nullptr;
        progressBar = nullptr;
        return;
    }
    host->addChild(window);
    window->setVisible(false);
    progressBar->setPercent(0);
}

void QzAssetMgr::start() {
    initUI();
    if (manager->isLocalManifestLoaded()) {
        listener = engine::UpdateEventListener::create(
            manager.get(), [this](const engine::UpdateEvent& event) { onUpdateEvent(event); });
        engine::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1);
        manager->checkUpdate();
    } else {
        // Usually no update server is configured: a normal state, not a failure. A broken manifest
        // has had its warning from the update manager.
        engine::log("UPDATE: no update manifest, content updates are off");
        onLoadEnd();
    }
    // On the host's clock, so it dies with the host; a confirmed download goes on after it.
    VkHelper::delayCall(host, kWatchdogSeconds, [this] {
        if (window && progressBar->percent() <= 1) onLoadEnd();
    });
}

void QzAssetMgr::onUpdateEvent(const engine::UpdateEvent& event) {
    switch (event.code) {
        case Code::NoLocalManifest:
            engine::logDebug("No local manifest file found, skip assets update.");
            onLoadEnd();
            break;
        case Code::ManifestDownloadError:
        case Code::ManifestParseError:
            engine::logWarning("Fail to download manifest file, update skipped.");
            onLoadEnd();
            tipUpdateError(host);
            break;
        case Code::NewVersionFound:
            if (window) window->setVisible(true);
            if (!asked) {
                asked = true;
                showAsk();
            }
            break;
        case Code::AlreadyUpToDate:
            onLoadEnd();
            engine::logDebug("ALREADY_UP_TO_DATE %s", event.message.c_str());
            break;
        case Code::UpdateProgression:
            // The manager reports progress for assets only, never for the version file or the
            // manifest, so every progress event is logged.
            engine::logDebug("%.2f Percent", event.progress);
            if (window) progressBar->setPercent(100 * event.progress);
            break;
        case Code::AssetUpdated:
            break;
        case Code::AssetError:
            tipUpdateError(host);
            engine::logWarning("Asset %s : %s", event.assetId.c_str(), event.message.c_str());
            onLoadEnd();
            break;
        case Code::UpdateFinished:
            engine::log("Update finished. %s", event.message.c_str());
            if (onFinished) onFinished();
            onLoadEnd();
            break;
        case Code::UpdateFailed: {
            engine::logWarning("Update failed. %s", event.message.c_str());
            const int old = failCount++;
            if (old >= kRetriedFailures) {
                engine::logWarning("Reach maximum fail count, exit update process");
                failCount = 0;
                onLoadEnd();
            } else {
                manager->downloadFailedAssets();
            }
            break;
        }
        case Code::DecompressionError:
            engine::logWarning("%s", event.message.c_str());
            onLoadEnd();
            break;
    }
}

void QzAssetMgr::showAsk() {
    // The window may already have closed (the watchdog, an early failure): then there is nobody to ask.
    if (!window) return;
    auto widget = [this](const char* name) { return engine::findWidgetByName(windowRoot, name); };
    engine::Widget* loadBackground = widget("Image_loadbg");
    engine::Widget* tipWait = widget("Image_tipwait");
    engine::Widget* tipAsk = widget("Image_tipask");
    engine::Widget* confirm = widget("Image_confirm");
    engine::Widget* cancel = widget("Image_cancel");
    loadBackground->setVisible(false);
    tipWait->setVisible(false);
    confirm->setVisible(true);
    cancel->setVisible(true);
    tipAsk->setVisible(true);
    VkHelper::showDialogText(widget("Text_ask"), "update_ask");

    new SpriteButton(confirm, [this, tipWait, loadBackground, tipAsk, confirm, cancel] {
        tipWait->setVisible(true);
        VkHelper::showDialogText(engine::findWidgetByName(windowRoot, "Text_wait"), "update_wait");
        loadBackground->setVisible(true);
        tipAsk->setVisible(false);
        confirm->setVisible(false);
        cancel->setVisible(false);
        manager->update();
    });
    SpriteButton* cancelButton = new SpriteButton(cancel, [this] { onLoadEnd(); });
    // While the window is open the back key is its cancel, or nothing once the download runs.
    BackKey::onBack(window, [cancelButton] {
        BackKey::pressIfShown(cancelButton);
        return true;
    });
}

void QzAssetMgr::onLoadEnd() {
    if (!window) return;
    window->removeFromParent();
    window = nullptr;
}
