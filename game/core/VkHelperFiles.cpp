// VkHelper: copies into the writable directory and free save numbers.
#include <filesystem>
#include <string>

#include "game/core/QzGlobal.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

bool VkHelper::copyFile(const std::string& destination, const std::string& source) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string sourcePath = files.fullPathForFilename(source);
    std::string bytes;
    if (sourcePath.empty() || !files.readFileAt(sourcePath, bytes)) {
        engine::log("FILE: cannot read '%s'", source.c_str());
        return false;
    }
    if (!engine::FileUtils::staysInsideRoot(destination) ||
        !files.writeDataToFile(bytes.data(), bytes.size(), files.writablePath() + destination)) {
        engine::logError("save file error.");
        return false;
    }
    return true;
}

int VkHelper::getNewIndex(const std::string& prefix) {
    const std::string base = engine::FileUtils::instance().writablePath() + prefix;
    for (int n = 1; n <= QzGlobal::kLastDrawNumber; ++n) {
        // Whatever is at the name (a file, a directory, a dangling link) takes the number.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(base + std::to_string(n) + ".png", error);
        if (status.type() == std::filesystem::file_type::not_found) return n;
    }
    return -1;
}
