// The content update manager: keeps a device's downloadable content at the newest version a
// server offers. Created with the name of the shipped manifest (looked up like any asset) and a
// writable storage path; assets are installed there under their relative names, so with the
// storage path first among the file search paths every later load by name sees the new files.
//
// Engine thread only, except for its worker thread, which does the network and file work and
// posts each event back through Director::runOnEngineThread. Events are dispatched as custom
// events named eventName(); listen with UpdateEventListener. Order of events:
//   checkUpdate():  NoLocalManifest | ManifestDownloadError | ManifestParseError
//                   | NewVersionFound | AlreadyUpToDate
//   update():       ManifestDownloadError | ManifestParseError | AlreadyUpToDate, or else
//                   per asset: UpdateProgression..., then AssetUpdated | AssetError |
//                   DecompressionError, then UpdateProgression; finally UpdateFinished | UpdateFailed
//   downloadFailedAssets(): as update(), for the assets that failed in the last attempt.
//
// The server is pinned: every address of a fetched manifest, and every request and redirect,
// must have an origin (scheme, host, port) of the shipped manifest's addresses.
//
// Releasing the last reference cancels the work in progress: it waits only for the transfer loop
// to notice (a few tens of milliseconds) and no event is delivered afterwards.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/update/HttpFetcher.h"
#include "engine/update/UpdateEvent.h"
#include "engine/update/UpdateJob.h"
#include "engine/update/UpdateManifest.h"
#include "engine/update/ZipUnpacker.h"

namespace engine {

struct UpdateOptions {
    FetchTimeouts timeouts;
    UnpackLimits unpack;
    // Names under the storage path that the application writes itself; a manifest or an archive
    // listing one is not allowed to replace it (the asset is left out with a log line).
    std::vector<std::string> ownFiles;
    // A version whose assets add up to more is refused before anything is downloaded, as is one
    // whose missing assets would leave less than `keepFreeBytes` free on the storage's disk.
    std::uint64_t maxUpdateBytes = 256ull << 20;
    std::uint64_t keepFreeBytes = 16ull << 20;
    // Looks at each downloaded file (archive entries too) after its hash matched and before it
    // is installed; a refusal is an asset error and the old file stays. Worker thread.
    ContentCheck check;
};

class UpdateManager : public Ref {
public:
    // Autoreleased. The local manifest is the installed one in the storage path when it is at
    // least as new as the shipped `manifestName`, otherwise the shipped one.
    static UpdateManager* create(const std::string& manifestName, const std::string& storagePath,
                                 const UpdateOptions& options = {});

    bool isLocalManifestLoaded() const { return localLoaded_; }
    const UpdateManifest& localManifest() const { return local_; }
    const std::string& storagePath() const { return context_.storage.root(); }
    const std::string& eventName() const { return channel_->eventName; }
    // True from a request until its last event has been delivered; requests meanwhile are ignored.
    bool isBusy() const { return busy_; }

    void checkUpdate();
    void update();
    void downloadFailedAssets();

protected:
    UpdateManager(const std::string& manifestName, const std::string& storagePath,
                  const UpdateOptions& options);
    ~UpdateManager() override;

private:
    // Shared with queued engine-thread calls; `owner` is cleared (on the engine thread) when the
    // manager goes, so a call that was already queued finds nobody to deliver to.
    struct Channel {
        std::atomic<bool> cancelled{false};
        UpdateManager* owner = nullptr;
        std::string eventName;
    };

    bool loadLocalManifest(const std::string& manifestName);
    bool beginJob(const char* request);
    void deliver(const UpdateEvent& event);
    void finishUpdate(UpdateOutcome outcome);

    std::shared_ptr<Channel> channel_;
    UpdateJobContext context_;
    std::thread worker_;
    bool busy_ = false;
    bool localLoaded_ = false;
    UpdateManifest local_;
    bool haveAttempt_ = false;  // lastAttempt_ holds a fetched version not yet installed
    UpdateOutcome lastAttempt_;
};

}  // namespace engine
