// A file being received (a download or an unpacked zip entry): written to a fresh file in the
// staging folder, hashed on the way, and renamed over its target only when the caller has checked
// it. Dropped without being committed, it is removed and the target is never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/update/Sha256.h"

namespace engine {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool open(const std::string& stagingDirectory);
    bool write(const void* data, std::size_t size);
    std::uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }
    // Flushes to disk and closes; `hex` is the SHA-256 of everything written.
    bool finish(std::string& hex);
    // Moves the finished file to `target` (same file system); false leaves the target as it was.
    bool commit(const std::string& target);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::uint64_t size_ = 0;
    Sha256 hasher_;
};

}  // namespace engine
