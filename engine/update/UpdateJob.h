// The background half of the update manager: fetching the version file and the remote manifest,
// deciding which assets are missing or wrong, downloading, verifying, unpacking and installing
// them. It runs on the manager's worker thread, touches nothing of the engine but files and the
// log, and hands every event to `emit` (which posts it to the engine thread).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/update/HttpFetcher.h"
#include "engine/update/StorageArea.h"
#include "engine/update/UpdateEvent.h"
#include "engine/update/UpdateManifest.h"
#include "engine/update/UrlOrigin.h"
#include "engine/update/ZipUnpacker.h"

namespace engine {

struct UpdateJobContext {
    StorageArea storage;
    FetchTimeouts timeouts;
    UnpackLimits unpack;
    PinnedOrigins origins;
    std::uint64_t maxUpdateBytes = 0;  // the sum of one version's asset sizes
    std::uint64_t keepFreeBytes = 0;   // left free on the storage's disk after the download
    ContentCheck check;                // may be empty
    const std::atomic<bool>* cancelled = nullptr;
    std::function<void(const UpdateEvent&)> emit;
};

// Drops the assets that name one of the application's own files, each with a log line.
void leaveOutOwnFiles(UpdateManifest& manifest, const StorageArea& storage);

// Why a manifest cannot be used (an address off the pinned origins), or empty.
std::string offOriginAddress(const UpdateManifest& manifest, const PinnedOrigins& origins);

// The end of an update attempt, applied by the manager on the engine thread.
struct UpdateOutcome {
    UpdateEvent last;         // the event that ends the attempt
    bool haveRemote = false;  // `remote` / `remoteText` hold the version being installed
    UpdateManifest remote;
    std::string remoteText;
    std::vector<std::string> failed;  // assets to retry
    bool installed = false;           // `remote` is now the installed manifest
};

// Compares the local version with the server's; the returned event ends the check.
UpdateEvent runCheck(const UpdateJobContext& context, const UpdateManifest& local);

// A full attempt (fetches the remote manifest) when `retry` is null; otherwise retries the named
// assets of the already fetched `retry->remote`.
UpdateOutcome runUpdate(const UpdateJobContext& context, const UpdateManifest& local,
                        const UpdateOutcome* retry);

}  // namespace engine
