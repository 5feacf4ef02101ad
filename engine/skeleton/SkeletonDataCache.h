// Parsed skeletons shared by every instance made from the same files: keyed by the skeleton's and
// the atlas's full paths and the scale. An entry whose files have changed on disk since it was
// read (size or modification time) is read again, so a content update never shows stale bones.
// Engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonDataCache {
public:
    static SkeletonDataCache& instance();

    // Names are resolved through the file search. Null, with a "SKEL:" line, when either file is
    // missing or malformed or a page image is missing; failures are not cached.
    std::shared_ptr<const SkeletonData> load(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale);
    // Forgets one entry (names resolved as for load); instances already made keep their data.
    void remove(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    void removeAll() { entries_.clear(); }
    // Forgets the entries no instance uses any more.
    void removeUnused();
    std::size_t size() const { return entries_.size(); }

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    struct FileStamp {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileStamp& o) const { return size == o.size && modified == o.modified; }
    };
    struct Entry {
        std::shared_ptr<const SkeletonData> data;
        FileStamp skeleton;
        FileStamp atlas;
    };
    using Key = std::tuple<std::string, std::string, float>;

    static FileStamp stamp(const std::string& path);
    static bool resolve(const std::string& skeletonFile, const std::string& atlasFile, float scale, Key& key);

    std::map<Key, Entry> entries_;
};

}  // namespace engine
