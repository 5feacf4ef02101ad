// Unpacks a downloaded, already verified zip archive under the storage path. Every entry name is
// checked like an asset name before anything is written, and the archive may not unpack to more
// than a set number of bytes or entries (counted as they are read, not as the archive claims), so
// a hostile or broken archive writes nothing outside the storage path and cannot fill the disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace engine {

class StorageArea;

struct UnpackLimits {
    std::uint64_t maxBytes = 256ull << 20;
    std::uint64_t maxEntries = 10000;
};

// Entries land at `folder` + entry name (`folder` is the archive's own folder, "" or ending in
// "/"); each one is staged and renamed into place. False, with the reason, on the first problem.
bool unpackZip(const std::string& archivePath, const std::string& folder, const StorageArea& storage,
               const UnpackLimits& limits, const std::atomic<bool>& cancelled, std::string& error);

}  // namespace engine
