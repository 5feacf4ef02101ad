// Downloaded zip archives (engine/update ZipUnpacker): any bytes unpack into the storage folder or
// are refused, and nothing is ever written outside it.
#pragma once

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/update/StorageArea.h"
#include "engine/update/ZipUnpacker.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

inline std::string feedZip(const std::string& bytes) {
    namespace fs = std::filesystem;
    FuzzEnvironment& environment = FuzzEnvironment::instance();
    const fs::path zone = environment.scratch() + "zip/";
    std::error_code ignored;
    fs::remove_all(zone, ignored);
    fs::create_directories(zone / "store" / "pack");
    const std::set<std::string> scratchBefore = namesIn(environment.scratch());
    const std::string archive = (zone / "store" / "pack" / "archive.zip").string();
    engine::FileUtils::instance().writeStringToFile(bytes, archive);

    const engine::StorageArea storage((zone / "store").string());
    const engine::UnpackLimits limits{1u << 20, 64};
    const std::atomic<bool> cancelled{false};
    std::string error;
    engine::unpackZip(archive, "pack/", storage, limits, cancelled, {}, error);

    // A name that climbed out of the storage folder would land beside it or further up.
    if (namesIn(zone) != std::set<std::string>{"store"} || namesIn(environment.scratch()) != scratchBefore) {
        return "unpacked outside the storage folder";
    }
    return {};
}

}  // namespace qzfuzz
