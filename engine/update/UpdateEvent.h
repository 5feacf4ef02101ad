// What the update manager reports, always on the engine thread. The codes are listed in the order
// a client's handling is usually written in; see UpdateManager.h for when each one comes.
#pragma once

#include <string>

namespace engine {

struct UpdateEvent {
    enum class Code {
        NoLocalManifest,        // neither the shipped nor an installed manifest could be read
        ManifestDownloadError,  // the version file or the remote manifest could not be fetched
        ManifestParseError,     // ... or was not a manifest
        NewVersionFound,        // message: the remote version
        AlreadyUpToDate,        // message: the local version
        UpdateProgression,      // progress / progressByFiles of the current attempt; assetId: current asset
        AssetUpdated,           // assetId is in place
        AssetError,             // assetId failed (message says why); the attempt goes on with the others
        UpdateFinished,         // every asset of the new version is in place and its manifest is installed
        UpdateFailed,           // some assets failed; downloadFailedAssets() retries just those
        DecompressionError,     // a zip asset (assetId) could not be unpacked; it counts as failed
    };

    Code code = Code::UpdateProgression;
    std::string message;
    std::string assetId;
    float progress = 0.0f;         // fraction of the attempt's bytes received, 0 to 1
    float progressByFiles = 0.0f;  // fraction of the attempt's assets done (installed or failed)
};

}  // namespace engine
