// WorkExport: the export folder, the unique name, the flattening onto white, the write off the
// engine thread, and the tip and host event that follow.
#include "game/gallery/WorkExport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "game/core/QzSaves.h"
#include "game/core/VkHelper.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace {

// Joined directly to a folder that already ends in "/", and ends in one itself because uniqueName
// appends the file name without adding a separator.
constexpr const char* kSubfolder = "qzdraw/";

// An empty string stays empty rather than becoming "/", which would name the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from user-dirs.dirs; "" when absent.
std::string userDirsPictures(const std::string& text, const std::string& home) {
    // The first line that starts with the key and ends in a quote decides the result; later ones
    // are not read. With home "/home/u", the value "$HOME/Pics" becomes "/home/u/Pics". A value
    // that is still not absolute after that gives "", and so does "$HOME" without a known home.
    std::istringstream lines(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return "";
            value = home + value.substr(5);
        }
        return !value.empty() && value[0] == '/' ? value : "";
    }
    return "";
}

// The picture's copy is what the child asked for and is already written; a making that cannot be
// written is only logged.
void writeMakingBeside(const std::string& copy, const WorkExport::MakingWriter& making) {
    // Drops the four characters of ".png", so "drawing-3.png" gets "drawing-3.webp" next to it.
    const std::string path = copy.substr(0, copy.size() - 4) + ".webp";
    std::error_code error;
    // uniqueName only looked for a free ".png", so the ".webp" name can still be taken.
    // symlink_status does not follow links, so even a dangling link counts as taken and is not
    // written through.
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) {
        engine::logWarning("EXPORT: %s is taken; the making is not written", path.c_str());
        return;
    }
    if (making(path)) {
        engine::log("EXPORT: %s", path.c_str());
    } else {
        engine::logWarning("EXPORT: the making could not be written to %s", path.c_str());
    }
}

// Only the file name uses the stem; the host is sent the kind itself. Any kind other than "draw"
// and "fill" is named "character".
std::string kindStem(const std::string& kind) {
    if (kind == "draw") return "drawing";
    if (kind == "fill") return "colouring";
    return "character";
}

}  // namespace

// Tries the variable, then the text of user-dirs.dirs, then "Pictures/" under home, and takes the
// first absolute path. A relative variable is passed over: "Pics" with home "/home/u" and no entry
// in the file gives "/home/u/Pictures/".
std::string WorkExport::picturesFolder(const char* xdgPictures, const char* home, const std::string& userDirs) {
    if (xdgPictures && xdgPictures[0] == '/') return withSlash(xdgPictures);
    const std::string homeDir = home ? home : "";
    const std::string fromFile = userDirsPictures(userDirs, homeDir);
    if (!fromFile.empty()) return withSlash(fromFile);
    if (!homeDir.empty() && homeDir[0] == '/') return withSlash(homeDir) + "Pictures/";
    return "";
}

std::string WorkExport::exportFolder() {
    const char* home = std::getenv("HOME");
    std::string userDirs;
    // HOME may be unset, and a std::string must not be built from null. A file that cannot be
    // opened leaves the text empty, which picturesFolder treats as having no entry.
    if (home) {
        std::ifstream in(std::string(home) + "/.config/user-dirs.dirs");
        std::stringstream text;
        text << in.rdbuf();
        userDirs = text.str();
    }
    const std::string pictures = picturesFolder(std::getenv("XDG_PICTURES_DIR"), home, userDirs);
    if (!pictures.empty()) return pictures + kSubfolder;
    return engine::FileUtils::instance().writablePath() + "exports/";
}

// Only looks for a free name and reserves nothing, so the file has to be written before the next
// search in the same folder. With "drawing-1.png" and "drawing-2.png" present it returns
// "drawing-3.png".
std::string WorkExport::uniqueName(const std::string& folder, const std::string& stem) {
    for (int n = 1;; ++n) {
        const std::string path = folder + stem + "-" + std::to_string(n) + ".png";
        std::error_code error;
        if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found)
            return path;
    }
}

void WorkExport::exportSavedPicture(const std::string& path, const std::string& kind, MakingWriter making) {
    engine::Image* picture = new engine::Image();
    if (picture->initWithImageFile(path, engine::UnmarkedPng::premultiplied)) {
        exportImage(picture, kind, std::move(making));
    } else {
        engine::logError("EXPORT: cannot read %s", path.c_str());
        QzSaves::tellNotSaved("exportfail");
    }
    // Gives up the reference from new on both paths. After a successful read exportImage holds its
    // own, so the pixels outlive this call.
    picture->release();
}

void WorkExport::exportImage(engine::Image* picture, const std::string& kind, MakingWriter making) {
    const std::string folder = exportFolder();
    // The name is taken on the worker, which runs one job after another, so two exports in quick
    // succession never take the same one.
    auto path = std::make_shared<std::string>();
    // Keeps the picture alive until the completion callback, since the caller may release its
    // reference as soon as this function returns.
    picture->retain();
    engine::runInBackground(
        [picture, folder, path, stem = kindStem(kind)] {
            // On its white page, as the child saw it: premultiplied colour + white under what is
            // not covered.
            engine::Image flat;
            flat.initWithRawData(picture->data(), picture->width(), picture->height(), false);
            std::uint8_t* p = flat.data();
            // Four bytes per pixel, alpha last. A red of 100 at alpha 128 leaves 127 uncovered and
            // becomes 227; a fully transparent pixel becomes 255, plain white. The min stops a
            // channel larger than its alpha from wrapping round to a dark value.
            for (std::size_t i = 0, n = flat.dataLength(); i < n; i += 4) {
                const unsigned uncovered = 255u - p[i + 3];
                for (std::size_t c = i; c < i + 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255u, p[c] + uncovered));
                p[i + 3] = 255;
            }
            if (!engine::FileUtils::instance().createDirectory(folder)) return false;
            *path = uniqueName(folder, stem);
            return flat.saveToFile(*path);
        },
        [picture, path, folder, kind, making = std::move(making)](bool written) {
            // Balances the retain above, and comes before the check so that a failed write
            // releases the picture too.
            picture->release();
            if (!written) {
                engine::logError("EXPORT: could not write a copy into %s", folder.c_str());
                QzSaves::tellNotSaved("exportfail");
                return;
            }
            engine::log("EXPORT: %s", path->c_str());
            // Runs only once the copy exists, and its outcome does not change what follows: the
            // tip, the sound and the share event come either way.
            if (making) writeMakingBeside(*path, making);
            VkHelper::addTextTip("exportok", nullptr);
            VkHelper::playEffect("music/save.mp3", false);
            JavaApi::JavaInterface("share", *path, kind);
        });
}
