// The writable directory is scanned for "spine" + n + ".png"; each candidate without a key is
// decoded and compared with the shipped page.
#include "game/core/SavedDrawingKeys.h"

#include <dirent.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"

namespace {

// n for "spine" + n + ".png" (n written without leading zeros), or 0.
int pictureNumberOf(const std::string& file) {
    const std::string prefix = "spine", suffix = ".png";
    // The length must exceed the nine characters of "spine.png", so that at least one digit is
    // left. This keeps the substr length below from wrapping and makes digits[0] a real character.
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    // Six digits at most keep std::stoi within int, so it cannot throw. A leading zero is refused
    // because the caller rebuilds the name from the number: "spine12.png" gives 12, and
    // "spine012.png" would give 12 too, though it is a different file.
    if (digits.size() > 6 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

std::vector<int> pagesOnDisk(const std::string& directory) {
    std::vector<int> numbers;
    DIR* folder = ::opendir(directory.c_str());
    if (!folder) return numbers;
    while (dirent* entry = ::readdir(folder))
        if (int n = pictureNumberOf(entry->d_name)) numbers.push_back(n);
    ::closedir(folder);
    return numbers;
}

bool isSavedDrawing(const std::string& name) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string writable = files.writablePath();
    for (const char* suffix : {".json", ".atlas"})
        if (!files.isFileExist(writable + name + suffix)) return false;
    std::string page, shipped;
    if (!files.readFileAt(writable + name + ".png", page, engine::kMaxPngFileBytes)) return false;
    const std::string shippedPath = files.fullPathForFilename("boss/" + name + ".png");
    // An untouched copy matches the shipped page byte for byte and is no drawing. When the shipped
    // page is not found or cannot be read, the comparison is skipped and decoding alone decides.
    if (!shippedPath.empty() && files.readFileAt(shippedPath, shipped, engine::kMaxPngFileBytes) &&
        shipped == page)
        return false;
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    return image->initWithImageData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
}

}  // namespace

int rebuildSavedDrawingKeys() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    int rebuilt = 0;
    for (int n : pagesOnDisk(engine::FileUtils::instance().writablePath())) {
        const std::string key = "spine" + std::to_string(n);
        // has() asks whether the key exists, not what it holds, so a key stored as false stays
        // false. Testing it first also spares reading and decoding the pages whose key is present.
        if (settings.has(key) || !isSavedDrawing(key)) continue;
        settings.setBool(key, true);
        engine::logWarning("SETTINGS: %s was lost; its saved drawing is on disk, so it is set again",
                           key.c_str());
        ++rebuilt;
    }
    return rebuilt;
}
