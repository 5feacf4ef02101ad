// The shared cache of parsed skeletons, with change detection by file size and time.
#include "engine/skeleton/SkeletonDataCache.h"

#include <filesystem>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {


// The error_code overloads report failure through their return values instead of throwing, so an
// unreadable file still gets a stamp that load() can compare.
SkeletonDataCache::FileStamp SkeletonDataCache::stamp(const std::string& path) {
    std::error_code error;
    FileStamp result;
    result.size = std::filesystem::file_size(path, error);
    auto modified = std::filesystem::last_write_time(path, error);
    result.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return result;
}

bool SkeletonDataCache::resolve(const std::string& skeletonFile, const std::string& atlasFile, float scale,
                                Key& key) {
    const FileUtils& files = FileUtils::instance();
    std::string skeletonPath = files.fullPathForFilename(skeletonFile);
    std::string atlasPath = files.fullPathForFilename(atlasFile);
    if (skeletonPath.empty()) logWarning("SKEL: skeleton '%s' not found", skeletonFile.c_str());
    if (atlasPath.empty()) logWarning("SKEL: atlas '%s' not found", atlasFile.c_str());
    // The scale belongs to the key because it is applied while reading: the same files at 1.0 and
    // 0.5 are two entries.
    key = Key{skeletonPath, atlasPath, scale};
    return !skeletonPath.empty() && !atlasPath.empty();
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::load(const std::string& skeletonFile,
                                                            const std::string& atlasFile, float scale) {
    Key key;
    if (!resolve(skeletonFile, atlasFile, scale, key)) return nullptr;
    const std::string& skeletonPath = std::get<0>(key);
    const std::string& atlasPath = std::get<1>(key);
    // Stamps are taken before parsing. If a file is rewritten during the parse, the entry keeps
    // the older stamp and the next load reads the file again.
    FileStamp skeletonStamp = stamp(skeletonPath);
    FileStamp atlasStamp = stamp(atlasPath);

    auto found = entries_.find(key);
    if (found != entries_.end()) {
        if (found->second.skeleton == skeletonStamp && found->second.atlas == atlasStamp)
            return found->second.data;
        // Erasing drops only the cache's reference, so skeletons already using the old data keep
        // it alive. It also makes room for the new entry, since emplace would not replace an
        // existing key.
        entries_.erase(found);
    }
    std::shared_ptr<const Atlas> atlas = Atlas::load(atlasPath);
    if (!atlas) return nullptr;
    std::shared_ptr<const SkeletonData> data = readSkeletonFile(skeletonPath, atlas, scale);
    if (!data) return nullptr;
    entries_.emplace(key, Entry{data, skeletonStamp, atlasStamp});
    return data;
}

void SkeletonDataCache::remove(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    const FileUtils& files = FileUtils::instance();
    // The scale must equal the one given to load(). A name that does not resolve yields an empty
    // path, which load() never stores, so nothing is erased.
    entries_.erase(Key{files.fullPathForFilename(skeletonFile), files.fullPathForFilename(atlasFile), scale});
}

void SkeletonDataCache::removeUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 means the map holds the last reference. The iterator advances here, because
        // erase invalidates the current one and returns its successor.
        it = it->second.data.use_count() == 1 ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace engine
