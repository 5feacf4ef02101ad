// Safe mapping of asset names to paths under the storage path.
#include "engine/update/StorageArea.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/update/UpdateManifest.h"

namespace engine {
namespace {

// A name passes two gates before it becomes a path: a check of its text, then a comparison of its
// folder with the storage root after both are resolved by realpath, where an empty string means
// that a path cannot be resolved. preparePathFor runs both, creates the folder and resolves it
// once more, since a folder that did not exist could only be judged by an ancestor. The root
// itself must exist, or every name is refused.
std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

StorageArea::StorageArea(const std::string& root, std::vector<std::string> ownFiles)
    : root_(root), ownFiles_(std::move(ownFiles)) {
    if (root_.empty() || root_.back() != '/') root_ += '/';
}

// The lexical check already keeps ".." out; this catches folders that are symbolic links leading
// elsewhere. A folder that does not exist yet is judged by its nearest existing ancestor.
bool StorageArea::folderIsInside(const std::string& folder) const {
    std::string realRoot = realPathOf(root_);
    if (realRoot.empty()) return false;
    std::string probe = folder;
    std::string real;
    // Climbs one folder at a time: with root /data/ and a missing /data/a/b/, it tries /data/a/
    // and then /data/, and stops once the probe is shorter than the root.
    while (real.empty() && probe.size() >= root_.size()) {
        real = realPathOf(probe);
        if (real.empty()) probe = folderOf(probe.substr(0, probe.size() - 1));
    }
    if (real.empty()) return false;
    // The added slash keeps a sibling such as /data2 from passing as inside /data.
    return real == realRoot || real.rfind(realRoot + "/", 0) == 0;
}

// The atomic write of an own file leaves "NAME.tmpPID-N" beside it while it runs.
bool StorageArea::isOwnFile(const std::string& name) const {
    return std::any_of(ownFiles_.begin(), ownFiles_.end(), [&](const std::string& own) {
        return name == own || name.rfind(own + ".tmp", 0) == 0;
    });
}

bool StorageArea::pathFor(const std::string& name, std::string& path, std::string& error) const {
    if (!isSafeAssetName(name)) {
        error = "unsafe name, refused";
        return false;
    }
    if (isOwnFile(name)) {
        error = "the game's own file, refused";
        return false;
    }
    path = root_ + name;
    if (!folderIsInside(folderOf(path))) {
        error = "resolves outside the storage path, refused";
        return false;
    }
    return true;
}

bool StorageArea::preparePathFor(const std::string& name, std::string& path, std::string& error) const {
    if (!pathFor(name, path, error)) return false;
    std::string folder = folderOf(path);
    if (!FileUtils::instance().createDirectory(folder)) {
        error = "cannot create its folder";
        return false;
    }
    if (!folderIsInside(folder)) {
        error = "resolves outside the storage path, refused";
        return false;
    }
    return true;
}

bool StorageArea::resetStaging() const {
    // remove_all on a path without a trailing slash removes a symbolic link itself, never what it
    // points to. ".update" is kept when it is a real folder (it holds the installed manifest); the
    // staging folder is always emptied.
    std::error_code ignored;
    const std::string manager = root_ + ".update", staging = manager + "/staging";
    struct stat info;
    if (::lstat(manager.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        std::filesystem::remove_all(manager, ignored);
    std::filesystem::remove_all(staging, ignored);
    return FileUtils::instance().createDirectory(manager) && FileUtils::instance().createDirectory(staging);
}

}  // namespace engine
