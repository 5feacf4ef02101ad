// VkHelper: copies into the writable directory and free save numbers.
#include <string>

#include "core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Highest save number probed; when every slot is taken the last one is reused.
constexpr int kMaxSaveIndex = 50;

}  // namespace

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
    for (int n = 1; n < kMaxSaveIndex; ++n) {
        if (!engine::FileUtils::instance().isFileExist(base + std::to_string(n) + ".png")) return n;
    }
    return kMaxSaveIndex;
}
