// Files: a read-only assets root, a writable directory (its path ends in "/"), and ordered search
// paths consulted before the assets root. Absolute paths are used unchanged.
//
// Every write goes to a temporary file in the same directory, is flushed to disk and then renamed
// over the target, so a crash or a full disk never leaves a half-written file in place of a good one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The most a whole-file read takes unless the caller names another limit.
constexpr std::size_t kMaxReadBytes = 64u << 20;

class FileUtils {
public:
    static FileUtils& instance();

    void setAssetsRoot(const std::string& path);
    const std::string& assetsRoot() const { return assetsRoot_; }
    // Creates the directory if needed; the stored path always ends in "/".
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writablePath_; }

    // Relative entries are taken relative to the assets root; each ends in "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The first existing file among search paths + name, then assets root + name. An absolute name
    // is returned as it is. Empty when nothing exists (and for an empty name).
    std::string fullPathForFilename(const std::string& name) const;

    // Relative names are looked up as above (a directory through the same search).
    bool isFileExist(const std::string& nameOrPath) const;
    bool isDirectoryExist(const std::string& path) const;
    // Reads the whole file (name resolved as above); empty, and a "FILE:" line, when missing or
    // unreadable. Reads take only regular files (links to them included) of at most the limit.
    std::string getStringFromFile(const std::string& nameOrPath) const;
    std::vector<unsigned char> getDataFromFile(const std::string& nameOrPath,
                                               std::size_t maxBytes = kMaxReadBytes) const;
    // Reads the file at exactly this path (no search); false when it cannot be read. Nothing is
    // logged for a missing file; something that is not a regular file, or is larger than
    // `maxBytes`, is refused with a "FILE:" line.
    bool readFileAt(const std::string& path, std::string& out, std::size_t maxBytes = kMaxReadBytes) const;
    // Atomic write: temporary file + fsync + rename. Returns false (and logs) on any failure,
    // leaving the previous file untouched. The path is used unchanged, as for the calls below.
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    bool writeDataToFile(const void* data, std::size_t size, const std::string& path) const;
    // Creates the directory and its missing parents; true when it exists afterwards. Removing a
    // missing file returns false without a log line.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    // Removes the temporary files ("NAME.tmpPID-N") that writes of processes no longer running
    // left in `directory` when they were killed; returns how many. For start-up.
    int removeLeftoverTemporaryFiles(const std::string& directory) const;

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // A relative name with no ".." part, so that root + name stays inside the root (for names
    // that come from files or the network).
    static bool staysInsideRoot(const std::string& name);

private:
    friend class Engine;  // the one owner (engine/context/Engine.h)
    FileUtils() = default;
    std::string resolve(const std::string& name, bool wantDirectory) const;

    std::string assetsRoot_ = "./";
    std::string writablePath_ = "./";
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
