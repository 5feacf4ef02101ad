// Update attempts: plan (what is missing or wrong), download each asset into the staging folder,
// check size and SHA-256, unpack archives, rename into place, and install the new manifest only
// when every asset of its version is in place. An interrupted attempt leaves the old manifest, and
// the next attempt finds the assets already installed by their hashes and skips them.
#include "engine/update/UpdateJob.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/update/Sha256.h"
#include "engine/update/StagedFile.h"

namespace engine {
namespace {

// Runs a version check (runCheck) or a whole update (runUpdate), both starting from fetchManifest,
// which also filters what the server sent. runUpdate picks the candidate assets and passes them to
// an Attempt, which drops those already in place, checks the limits and installs the rest one by
// one. Asset and progress events go out through context.emit as they happen, while the closing
// event is returned to the caller. The staging folder must be reset before an Attempt runs,
// because each download is first written there.
constexpr std::uint64_t kMaxVersionFileBytes = 1u << 20;

UpdateEvent event(UpdateEvent::Code code, std::string message, std::string assetId = {}) {
    UpdateEvent made;
    made.code = code;
    made.message = std::move(message);
    made.assetId = std::move(assetId);
    return made;
}

// Fetches and parses a manifest or version file; on failure `failure` is the event to report.
bool fetchManifest(const UpdateJobContext& context, const std::string& url, std::uint64_t maxBytes,
                   UpdateManifest& manifest, std::string& text, UpdateEvent& failure) {
    std::string error;
    if (url.empty()) {
        failure =
            event(UpdateEvent::Code::ManifestDownloadError, "the local manifest names no server address");
    } else if (!HttpFetcher(*context.cancelled, context.timeouts, &context.origins)
                    .fetchText(url, maxBytes, text, error)) {
        failure = event(UpdateEvent::Code::ManifestDownloadError, url + ": " + error);
    } else if (!parseUpdateManifest(text, manifest, error)) {
        failure = event(UpdateEvent::Code::ManifestParseError, url + ": " + error);
    } else if (!(error = offOriginAddress(manifest, context.origins)).empty()) {
        // Addresses are checked before the manifest is handed back, so packageUrl is known to be
        // on a pinned origin, or empty, by the time install builds download addresses from it.
        failure = event(UpdateEvent::Code::ManifestParseError, url + ": " + error);
    } else {
        leaveOutOwnFiles(manifest, context.storage);
        return true;
    }
    logWarning("UPDATE: %s", failure.message.c_str());
    return false;
}

// Names are left out because the caller has already matched them. The zip flag counts: the same
// bytes need unpacking in one case and not in the other.
bool sameContent(const UpdateAsset& a, const UpdateAsset& b) {
    return a.size == b.size && a.sha256 == b.sha256 && a.zip == b.zip;
}

// In place: the installed file (for an archive, the archive kept after unpacking) has the new
// size and hash; or nothing is installed under that name and the local version already had the
// same content, which the file search then finds in the shipped assets.
bool isInPlace(const UpdateAsset& asset, const std::string& path, const UpdateManifest& local) {
    std::uint64_t size = 0;
    std::string hex;
    // Once a file can be hashed here, its own size and hash decide alone. A damaged file is
    // therefore fetched again even if the local manifest lists the right content.
    if (hashFile(path, size, hex)) return size == asset.size && hex == asset.sha256;
    const UpdateAsset* before = local.find(asset.name);
    return before && sameContent(*before, asset);
}

// Free bytes for an unprivileged writer on the disk that holds `folder`; 0 when unknown.
std::uint64_t freeBytesAt(const std::string& folder) {
    struct statvfs info;
    if (::statvfs(folder.c_str(), &info) != 0) return 0;
    // The block count is widened before the multiplication, so the product is 64-bit even where
    // the system's types are narrower: 1000 blocks of 4096 bytes give 4096000.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// A version too large for the cap or for the disk is refused before anything is fetched.
bool fitsLimits(const UpdateJobContext& context, const UpdateManifest& remote, std::uint64_t neededBytes,
                std::string& why) {
    // The cap applies to everything the version lists, including assets already in place, whereas
    // the disk check below looks only at the bytes still to be fetched.
    std::uint64_t listed = 0;
    for (const UpdateAsset& asset : remote.assets) {
        listed += asset.size;
        // A sum smaller than its last addend has wrapped round, so huge sizes cannot slip under
        // the cap. With a cap of 100, sizes of 60 and 50 reach 110 and are refused.
        if (listed < asset.size || listed > context.maxUpdateBytes) {
            why = "version " + remote.version + " lists more than " + std::to_string(context.maxUpdateBytes) +
                  " bytes, refused";
            return false;
        }
    }
    // With nothing to fetch, a full disk or an unknown amount of free space does not stop the
    // attempt.
    if (neededBytes == 0) return true;
    std::uint64_t free = freeBytesAt(context.storage.root());
    // The first comparison keeps the unsigned subtraction from wrapping. With 500 bytes free, 450
    // needed and 100 to keep, 50 would remain, so the version is refused. Unknown space counts as
    // 0 free and is refused as well.
    if (neededBytes > free || free - neededBytes < context.keepFreeBytes) {
        why = "version " + remote.version + " needs " + std::to_string(neededBytes) + " bytes, " +
              std::to_string(free) + " are free";
        return false;
    }
    return true;
}

// One pass over a set of assets. The counters only grow from their initial values, so each run
// needs a fresh object, and the context and manifest are held by reference and must outlive it.
class Attempt {
public:
    Attempt(const UpdateJobContext& context, const UpdateManifest& remote)
        : context_(context), remote_(remote) {}

    // Installs those of `assets` that are not in place yet; returns the names that failed. False
    // (with nothing fetched) when the version does not fit the limits.
    bool run(const std::vector<const UpdateAsset*>& assets, const UpdateManifest& local,
             std::vector<std::string>& failed, std::string& refusal) {
        // All assets are examined before the first download, because the limits and the progress
        // fractions need the complete total. An asset without a usable path fails here and adds no
        // bytes.
        std::vector<const UpdateAsset*> needed;
        for (const UpdateAsset* asset : assets) {
            std::string path, error;
            if (!context_.storage.pathFor(asset->name, path, error)) {
                fail(failed, UpdateEvent::Code::AssetError, *asset, error);
            } else if (!isInPlace(*asset, path, local)) {
                needed.push_back(asset);
                totalBytes_ += asset->size;
            }
        }
        if (!fitsLimits(context_, remote_, totalBytes_, refusal)) {
            logWarning("UPDATE: %s", refusal.c_str());
            return false;
        }
        // Assets that failed during planning count as done from the start: with 5 needed and 2
        // already failed, progress by files begins at 2 of 7.
        totalFiles_ = needed.size() + failed.size();
        filesDone_ = failed.size();
        for (const UpdateAsset* asset : needed) {
            // Stopping here still returns true, and the untried assets are not added to failed, so
            // the caller has to look at the cancel flag itself.
            if (context_.cancelled->load()) break;
            std::string error;
            UpdateEvent::Code code = UpdateEvent::Code::AssetError;
            if (install(*asset, code, error)) {
                ++filesDone_;
                context_.emit(event(UpdateEvent::Code::AssetUpdated, "", asset->name));
            } else {
                fail(failed, code, *asset, error);
            }
            // A failed asset's bytes are added too, so the fraction still reaches 1 at the end.
            // They are now part of bytesBefore_, hence the 0 passed as received.
            bytesBefore_ += asset->size;
            progress(asset->name, 0, true);
        }
        // The loop had nothing to report on, so this sends the one progress event, with both
        // fractions at 1.
        if (needed.empty()) progress("", 0, true);
        return true;
    }

private:
    void fail(std::vector<std::string>& failed, UpdateEvent::Code code, const UpdateAsset& asset,
              const std::string& why) {
        logWarning("UPDATE: %s: %s", asset.name.c_str(), why.c_str());
        failed.push_back(asset.name);
        ++filesDone_;
        context_.emit(event(code, why, asset.name));
    }

    // Reports at most about once per percent while bytes arrive, and always when an asset is done.
    void progress(const std::string& assetId, std::uint64_t received, bool always) {
        std::uint64_t bytes = std::min(bytesBefore_ + received, totalBytes_);
        // With 200 bytes in total, 100 from earlier assets and 50 of the current one, this gives
        // 0.75. When the total is 0, as with only empty assets, the share of files done is used
        // instead.
        float byBytes =
            totalBytes_ ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(totalBytes_))
                        : (totalFiles_ ? static_cast<float>(filesDone_) / totalFiles_ : 1.0f);
        // lastReported_ starts at -1, so the first piece received is reported even at a fraction
        // near 0.
        if (!always && byBytes < lastReported_ + 0.01f) return;
        lastReported_ = byBytes;
        UpdateEvent made = event(UpdateEvent::Code::UpdateProgression, "", assetId);
        made.progress = byBytes;
        made.progressByFiles = totalFiles_ ? static_cast<float>(filesDone_) / totalFiles_ : 1.0f;
        context_.emit(made);
    }

    // Any early return drops the StagedFile, whose destructor removes the temporary file. code
    // keeps the caller's AssetError unless unpacking fails.
    bool install(const UpdateAsset& asset, UpdateEvent::Code& code, std::string& error) {
        std::string target;
        if (!context_.storage.preparePathFor(asset.name, target, error)) return false;
        StagedFile staged;
        if (!staged.open(context_.storage.stagingDirectory())) {
            error = "cannot create a temporary file";
            return false;
        }
        std::string url = remote_.packageUrl + HttpFetcher::escapePath(asset.name);
        // The listed size is the byte limit, so a longer body is cut off during the transfer; a
        // shorter one is caught by the size comparison after finish.
        bool received = HttpFetcher(*context_.cancelled, context_.timeouts, &context_.origins)
                            .fetch(
                                url, asset.size,
                                [&](const char* data, std::size_t size) {
                                    if (!staged.write(data, size)) return false;
                                    progress(asset.name, staged.size(), false);
                                    return true;
                                },
                                error);
        std::string hex;
        if (!received) return false;
        // Has to come before anything reads the file by path: until then, written bytes may still
        // sit in the stdio buffer.
        if (!staged.finish(hex)) {
            error = "cannot store the download";
            return false;
        }
        if (staged.size() != asset.size) {
            error = "received " + std::to_string(staged.size()) + " bytes, expected " +
                    std::to_string(asset.size);
            return false;
        }
        // A plain string comparison: hex is lower case, so the manifest's hash must be as well to
        // match.
        if (hex != asset.sha256) {
            error = "SHA-256 mismatch, download refused";
            return false;
        }
        // An archive is unpacked before it is renamed into place, so an installed archive always
        // means installed entries.
        if (asset.zip) {
            // "maps/a.zip" gives "maps/". For "a.zip" rfind returns npos, which wraps to 0 when 1
            // is added, so the folder is empty.
            std::string folder = asset.name.substr(0, asset.name.rfind('/') + 1);
            if (!unpackZip(staged.path(), folder, context_.storage, context_.unpack, *context_.cancelled,
                           context_.check, error)) {
                code = UpdateEvent::Code::DecompressionError;
                error = asset.name + ": " + error;
                return false;
            }
        } else if (context_.check && !context_.check(asset.name, staged.path(), error)) {
            // Only plain files are checked here; for an archive the check is handed to unpackZip
            // instead.
            error = "refused: " + error;
            return false;
        }
        if (!staged.commit(target)) {
            error = "cannot move the download into place";
            return false;
        }
        return true;
    }

    const UpdateJobContext& context_;
    const UpdateManifest& remote_;
    std::uint64_t totalBytes_ = 0, bytesBefore_ = 0;
    std::size_t totalFiles_ = 0, filesDone_ = 0;
    float lastReported_ = -1.0f;
};

}  // namespace

// Only the parsed asset list is changed. The downloaded text stays as received, and that text is
// what runUpdate stores as the installed manifest.
void leaveOutOwnFiles(UpdateManifest& manifest, const StorageArea& storage) {
    auto own = [&](const UpdateAsset& asset) {
        if (!storage.isOwnFile(asset.name)) return false;
        logWarning("UPDATE: %s is the game's own file, left out of version %s", asset.name.c_str(),
                   manifest.version.c_str());
        return true;
    };
    manifest.assets.erase(std::remove_if(manifest.assets.begin(), manifest.assets.end(), own),
                          manifest.assets.end());
}

std::string offOriginAddress(const UpdateManifest& manifest, const PinnedOrigins& origins) {
    const std::pair<const char*, const std::string*> addresses[] = {{"manifestUrl", &manifest.manifestUrl},
                                                                    {"versionUrl", &manifest.versionUrl},
                                                                    {"packageUrl", &manifest.packageUrl}};
    // Empty addresses are skipped, and the first one off the pinned origins is reported. An empty
    // result means that none was found.
    for (const auto& [key, url] : addresses)
        if (!url->empty() && !origins.allows(*url))
            return std::string("\"") + key + "\" " + *url + " is not on the update server, refused";
    return {};
}

UpdateEvent runCheck(const UpdateJobContext& context, const UpdateManifest& local) {
    // The version file is preferred and has its own size cap; without an address for it, the full
    // manifest serves for the check.
    bool useVersionFile = !local.versionUrl.empty();
    UpdateManifest remote;
    std::string text;
    UpdateEvent failure;
    if (!fetchManifest(context, useVersionFile ? local.versionUrl : local.manifestUrl,
                       useVersionFile ? kMaxVersionFileBytes : kMaxManifestBytes, remote, text, failure))
        return failure;
    // Only a higher remote version is news; an equal or lower one is reported as up to date, so a
    // server that falls back to an older version triggers no downgrade.
    if (compareVersions(remote.version, local.version) > 0)
        return event(UpdateEvent::Code::NewVersionFound, remote.version);
    return event(UpdateEvent::Code::AlreadyUpToDate, local.version);
}

UpdateOutcome runUpdate(const UpdateJobContext& context, const UpdateManifest& local,
                        const UpdateOutcome* retry) {
    UpdateOutcome outcome;
    std::vector<const UpdateAsset*> assets;
    if (retry) {
        // A retry reuses the manifest of the earlier attempt without fetching it or comparing
        // versions again. Names are looked up in this outcome's own copy, so the pointers do not
        // depend on the retry object.
        outcome.remote = retry->remote;
        outcome.remoteText = retry->remoteText;
        for (const std::string& name : retry->failed)
            if (const UpdateAsset* asset = outcome.remote.find(name)) assets.push_back(asset);
    } else {
        if (!fetchManifest(context, local.manifestUrl, kMaxManifestBytes, outcome.remote, outcome.remoteText,
                           outcome.last))
            return outcome;
        if (compareVersions(outcome.remote.version, local.version) <= 0) {
            outcome.last = event(UpdateEvent::Code::AlreadyUpToDate, local.version);
            return outcome;
        }
        // These point into outcome.remote.assets, so that list must stay unchanged until the
        // Attempt has run.
        for (const UpdateAsset& asset : outcome.remote.assets) assets.push_back(&asset);
    }
    outcome.haveRemote = true;
    if (!context.storage.resetStaging()) {
        outcome.last = event(UpdateEvent::Code::UpdateFailed, "cannot create the staging folder");
        return outcome;
    }
    std::string refusal;
    if (!Attempt(context, outcome.remote).run(assets, local, outcome.failed, refusal)) {
        outcome.haveRemote = false;  // nothing to retry: the same version would be refused again
        outcome.last = event(UpdateEvent::Code::UpdateFailed, refusal);
        return outcome;
    }
    // Must come before the test for failures: a cancelled run may have skipped assets while failed
    // is empty, and would otherwise go on to install the manifest of an incomplete version.
    if (context.cancelled->load()) {
        outcome.last = event(UpdateEvent::Code::UpdateFailed, "cancelled");
    } else if (!outcome.failed.empty()) {
        outcome.last = event(UpdateEvent::Code::UpdateFailed, std::to_string(outcome.failed.size()) +
                                                                  " asset(s) of version " +
                                                                  outcome.remote.version + " failed");
    } else if (!FileUtils::instance().writeStringToFile(outcome.remoteText,
                                                        context.storage.installedManifestPath())) {
        outcome.failed.clear();
        outcome.last = event(UpdateEvent::Code::UpdateFailed, "cannot store the new manifest");
    } else {
        // Reached only after the manifest has been written, which is the last step, with no failed
        // asset and no cancel seen.
        outcome.installed = true;
        outcome.last = event(UpdateEvent::Code::UpdateFinished, outcome.remote.version);
    }
    return outcome;
}

}  // namespace engine
