// Safe mapping of asset names to paths under the storage path.
#include "engine/update/StorageArea.h"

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

StorageArea::StorageArea(const std::string& root) : root_(root) {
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

bool StorageArea::pathFor(const std::string& name, std::string& path, std::string& error) const {
    if (!isSafeAssetName(name)) {
        error = "unsafe name, refused";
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
    std::error_code ignored;
    std::filesystem::remove_all(stagingDirectory(), ignored);
    return FileUtils::instance().createDirectory(stagingDirectory());
}

}  // namespace engine
