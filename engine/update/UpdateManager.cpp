// The update manager's engine-thread half: local manifest, request bookkeeping, the worker
// thread and event delivery.
#include "engine/update/UpdateManager.h"

#include "engine/base/BackgroundWork.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Numbers managers from a process-wide counter, so the first gets "engine.update.0" and the second
// "engine.update.1", and a listener registered for one does not hear the other. The counter is
// atomic, so creation on two threads could not yield the same name.
std::string nextEventName() {
    static std::atomic<unsigned> serial{0};
    return "engine.update." + std::to_string(serial++);
}

// False covers an empty path, an unreadable file and text that does not parse; only the last is
// logged here, so callers treat a broken manifest like an absent one.
bool readManifestAt(const std::string& path, const StorageArea& storage, UpdateManifest& manifest) {
    std::string text, error;
    if (path.empty() || !FileUtils::instance().readFileAt(path, text, kMaxManifestBytes)) return false;
    if (!parseUpdateManifest(text, manifest, error)) {
        logWarning("UPDATE: ignoring manifest %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // Both the shipped and the installed manifest pass through here, so the application's own
    // files are already gone from the lists that retireInstalled walks when it deletes.
    leaveOutOwnFiles(manifest, storage);
    return true;
}

// The shipped manifest names the server for good; http only when it is itself an http address.
PinnedOrigins originsOf(const UpdateManifest& shipped) {
    PinnedOrigins origins;
    for (const std::string* url : {&shipped.manifestUrl, &shipped.versionUrl, &shipped.packageUrl}) {
        // originOf gives an empty string for an address it cannot use, such as a versionUrl left
        // empty. Skipping it keeps the list to real origins; a repeated origin does no harm, since
        // the list is only searched.
        std::string origin = originOf(*url);
        if (!origin.empty()) origins.allowed.push_back(origin);
    }
    return origins;
}

// An application update shipped content newer than the installed download. Installed files that
// the shipped version replaces would shadow it in the file search, so they go, with the installed
// manifest; files the shipped manifest does not list (the game's own files among them) stay.
void retireInstalled(const UpdateManifest& installed, const UpdateManifest& shipped,
                     const StorageArea& storage) {
    log("UPDATE: shipped content %s is newer than installed %s", shipped.version.c_str(),
        installed.version.c_str());
    for (const UpdateAsset& asset : installed.assets) {
        const UpdateAsset* replacement = shipped.find(asset.name);
        std::string path, error;
        // A file goes only if the shipped manifest lists the same name with another hash. With
        // equal hashes the installed copy has the same content, so shadowing the shipped one
        // changes nothing.
        if (replacement && replacement->sha256 != asset.sha256 && storage.pathFor(asset.name, path, error))
            FileUtils::instance().removeFile(path);
    }
    // The manifest goes last: if the application stops during the loop above, the next start still
    // finds the older installed manifest and runs the clean-up again.
    FileUtils::instance().removeFile(storage.installedManifestPath());
}

}  // namespace

UpdateManager* UpdateManager::create(const std::string& manifestName, const std::string& storagePath,
                                     const UpdateOptions& options) {
    return static_cast<UpdateManager*>(
        (new UpdateManager(manifestName, storagePath, options))->autorelease());
}

// The braces fill UpdateJobContext in its field order, so a field added or moved there must be
// matched here. The origins, the cancel flag and `emit` start empty: the body sets the last two,
// and loadLocalManifest sets the origins once the shipped manifest is read.
UpdateManager::UpdateManager(const std::string& manifestName, const std::string& storagePath,
                             const UpdateOptions& options)
    : channel_(std::make_shared<Channel>()),
      context_{StorageArea(storagePath, options.ownFiles),
               options.timeouts,
               options.unpack,
               {},
               options.maxUpdateBytes,
               options.keepFreeBytes,
               options.check,
               nullptr,
               {}} {
    channel_->owner = this;
    channel_->eventName = nextEventName();
    context_.cancelled = &channel_->cancelled;
    // The worker only ever holds the channel, never the manager.
    context_.emit = [channel = std::weak_ptr<Channel>(channel_)](const UpdateEvent& event) {
        Director::instance().runOnEngineThread([channel, event] {
            if (auto live = channel.lock())
                if (live->owner) live->owner->deliver(event);
        });
    };
    FileUtils::instance().createDirectory(context_.storage.root());
    localLoaded_ = loadLocalManifest(manifestName);
}

UpdateManager::~UpdateManager() {
    channel_->owner = nullptr;
    // The flag has to be set before the join, or the engine thread would wait for the whole
    // remaining job instead of its next look at the flag.
    channel_->cancelled = true;
    if (worker_.joinable()) worker_.join();
}

bool UpdateManager::loadLocalManifest(const std::string& manifestName) {
    UpdateManifest shipped, installed;
    bool haveShipped =
        readManifestAt(FileUtils::instance().fullPathForFilename(manifestName), context_.storage, shipped);
    if (!haveShipped) {
        // Only the shipped manifest can say which server to trust.
        logDebug("UPDATE: no local manifest (%s)", manifestName.c_str());
        return false;
    }
    // The origins come from the shipped manifest alone and are set before the installed one is
    // read, because that one is then checked against them.
    context_.origins = originsOf(shipped);
    bool haveInstalled =
        readManifestAt(context_.storage.installedManifestPath(), context_.storage, installed);
    std::string offOrigin = haveInstalled ? offOriginAddress(installed, context_.origins) : "";
    if (!offOrigin.empty()) {
        logWarning("UPDATE: ignoring the installed manifest: %s", offOrigin.c_str());
        haveInstalled = false;
    }
    // A tie goes to the installed manifest: installed "1.2.0" against shipped "1.2" compares as 0
    // and is kept. Installed "1.9" against shipped "1.10" is below 0, so its replaced files are
    // removed and the shipped manifest becomes the local one.
    if (haveInstalled && compareVersions(installed.version, shipped.version) >= 0) {
        local_ = std::move(installed);
    } else {
        // This must run before the move below, which empties `shipped`.
        if (haveInstalled) retireInstalled(installed, shipped, context_.storage);
        local_ = std::move(shipped);
    }
    return true;
}

// Gate for the three requests. On true the caller has to start a worker whose final engine-thread
// call clears `busy_`; otherwise later requests would be ignored. The join is also needed because
// assigning to a std::thread that is still joinable ends the process.
bool UpdateManager::beginJob(const char* request) {
    if (busy_) {
        logDebug("UPDATE: %s ignored, the manager is busy", request);
        return false;
    }
    // The previous worker has posted its last event and is returning, if it has not yet.
    if (worker_.joinable()) worker_.join();
    busy_ = true;
    return true;
}

void UpdateManager::deliver(const UpdateEvent& event) {
    // The cast only fits the dispatcher's parameter. Listeners get a pointer to the caller's
    // event, not a copy, so it must not be kept after the dispatch.
    Director::instance().eventDispatcher().dispatchCustomEvent(channel_->eventName,
                                                               const_cast<UpdateEvent*>(&event));
}

void UpdateManager::checkUpdate() {
    if (!localLoaded_) {
        UpdateEvent missing;
        missing.code = UpdateEvent::Code::NoLocalManifest;
        missing.message = "no local manifest";
        // Takes the same route as the worker's events but starts no worker and leaves `busy_`
        // alone.
        context_.emit(missing);
        return;
    }
    if (!beginJob("checkUpdate")) return;
    beginOutsideWork();
    // The worker gets its own copies of the context and the manifest, so it never reads the
    // manager's fields. Holding the channel also keeps alive the cancel flag that
    // `context.cancelled` points to.
    worker_ = std::thread([context = context_, local = local_, channel = channel_] {
        UpdateEvent result = runCheck(context, local);
        Director::instance().runOnEngineThread([channel, result] {
            if (!channel->owner) return;
            // Cleared before the delivery, so a listener can start update() straight from the
            // NewVersionFound event without being turned away as busy.
            channel->owner->busy_ = false;
            channel->owner->deliver(result);
        });
        endOutsideWork();
    });
}

void UpdateManager::update() {
    if (!localLoaded_) {
        checkUpdate();  // reports the missing manifest
        return;
    }
    if (!beginJob("update")) return;
    beginOutsideWork();
    worker_ = std::thread([context = context_, local = local_, channel = channel_] {
        UpdateOutcome outcome = runUpdate(context, local, nullptr);
        Director::instance().runOnEngineThread([channel, outcome = std::move(outcome)]() mutable {
            if (channel->owner) channel->owner->finishUpdate(std::move(outcome));
        });
        endOutsideWork();
    });
}

void UpdateManager::downloadFailedAssets() {
    // The flag outlives a failed fetch: finishUpdate leaves it alone when an attempt got no remote
    // manifest, so an earlier attempt can still be retried.
    if (!haveAttempt_) {
        logDebug("UPDATE: downloadFailedAssets ignored, no failed attempt to retry");
        return;
    }
    if (!beginJob("downloadFailedAssets")) return;
    beginOutsideWork();
    worker_ = std::thread([context = context_, local = local_, retry = lastAttempt_, channel = channel_] {
        UpdateOutcome outcome = runUpdate(context, local, &retry);
        Director::instance().runOnEngineThread([channel, outcome = std::move(outcome)]() mutable {
            if (channel->owner) channel->owner->finishUpdate(std::move(outcome));
        });
        endOutsideWork();
    });
}

void UpdateManager::finishUpdate(UpdateOutcome outcome) {
    busy_ = false;
    // Copied out first, since `outcome` may be moved into `lastAttempt_` below.
    UpdateEvent last = outcome.last;
    if (outcome.installed) {
        local_ = outcome.remote;
        haveAttempt_ = false;
        lastAttempt_ = UpdateOutcome{};
    } else if (outcome.haveRemote) {
        haveAttempt_ = true;
        lastAttempt_ = std::move(outcome);
    }
    // Delivered after the state is settled, so a listener that calls downloadFailedAssets() or
    // localManifest() from this event sees the result of this attempt.
    deliver(last);
}

}  // namespace engine
