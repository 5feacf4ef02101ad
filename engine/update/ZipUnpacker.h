// Unpacks a downloaded, already verified zip archive under the storage path. Every entry name is
// checked like an asset name before anything is written, and the archive may not unpack to more
// than a set number of bytes or entries (counted as they are read, not as the archive claims), so
// a hostile or broken archive writes nothing outside the storage path and cannot fill the disk.
// Every entry is unpacked into the staging folder and checked first; only when all of them are
// there are they renamed into place, so an archive that fails half-way installs nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class StorageArea;

struct UnpackLimits {
    std::uint64_t maxBytes = 256ull << 20;
    std::uint64_t maxEntries = 10000;
};

// Looks at a received file (storage-relative `name`, bytes at `path`) before it is installed;
// false, with the reason, refuses it. Runs on the update's worker thread.
using ContentCheck = std::function<bool(const std::string& name, const std::string& path, std::string& why)>;

// Entries land at `folder` + entry name (`folder` is the archive's own folder, "" or ending in
// "/"). Symbolic-link entries are refused. False, with the reason, on the first problem; then
// nothing has been installed.
bool unpackZip(const std::string& archivePath, const std::string& folder, const StorageArea& storage,
               const UnpackLimits& limits, const std::atomic<bool>& cancelled, const ContentCheck& check,
               std::string& error);

}  // namespace engine
