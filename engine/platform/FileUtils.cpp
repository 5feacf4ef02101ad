// Files on POSIX: name resolution through the search paths and the assets root, whole-file reads,
// and writes that are atomic on disk (temporary file in the same directory, fsync, rename).
//
// The write, create, remove and rename calls use no member state, so background work (PNG
// encoding) may call them from its own thread.
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string errorText(int error) { return std::generic_category().message(error); }

bool statIs(const std::string& path, bool wantDirectory) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    return wantDirectory ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode);
}

// Only regular files are read: a FIFO would block for ever and a device (or a link to one) could
// stream without end. Opened without blocking, so a FIFO is turned away instead of waited on.
template <typename Bytes>
bool readWhole(const std::string& path, Bytes& out, std::size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        // A folder is simply not a file; anything else in a file's place is worth a line.
        if (statted && !S_ISDIR(info.st_mode))
            logWarning("FILE: %s is not a regular file, not read", path.c_str());
        ::close(fd);
        return false;
    }
    auto tooLarge = [&] {
        logWarning("FILE: %s holds more than %zu bytes, not read", path.c_str(), maxBytes);
        ::close(fd);
        out.clear();
        return false;
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    // The size is only a hint: the file may grow or shrink while it is read.
    std::size_t used = 0;
    out.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        ssize_t got = ::read(fd, &out[used], out.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
        if (used > maxBytes) return tooLarge();
    }
    ::close(fd);
    out.resize(used);
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        if (done == 0) {
            // No progress and no error code: report it as an I/O error rather than loop.
            errno = EIO;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems refuse fsync on a directory; the new file is
// already in place by then, so a refusal is not a failed write.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAtomically(const char* data, std::size_t size, const std::string& path) {
    if (path.empty() || path.back() == '/') {
        logError("FILE: cannot write '%s': not a file name", path.c_str());
        return false;
    }
    // Unique per process and call, so concurrent writers of the same file never share a temp file.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        logError("FILE: cannot write %s: %s", path.c_str(), errorText(errno).c_str());
        return false;
    }
    const char* step = "write";
    bool ok = writeAll(fd, data, size);
    if (ok) {
        step = "fsync";
        ok = ::fsync(fd) == 0;
    }
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        step = "close";
        ok = false;
        error = errno;
    }
    if (ok) {
        step = "rename";
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
        error = ok ? 0 : errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        logError("FILE: cannot write %s (%s failed): %s", path.c_str(), step, errorText(error).c_str());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}

}  // namespace


void FileUtils::setAssetsRoot(const std::string& path) {
    assetsRoot_ = path.empty() ? "./" : withSlash(path);
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path.empty() ? "./" : withSlash(path);
    if (!statIs(writablePath_, true)) createDirectory(writablePath_);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) searchPaths_.push_back(withSlash(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    } else {
        searchPaths_.push_back(withSlash(path));
    }
}

// Search paths are kept as given and joined with the assets root only here, so changing the root
// later moves the relative entries with it.
std::string FileUtils::resolve(const std::string& name, bool wantDirectory) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return name;
    for (const std::string& entry : searchPaths_) {
        std::string candidate = (isAbsolutePath(entry) ? entry : assetsRoot_ + entry) + name;
        if (statIs(candidate, wantDirectory)) return candidate;
    }
    std::string candidate = assetsRoot_ + name;
    return statIs(candidate, wantDirectory) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolve(name, false); }

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    std::string path = resolve(nameOrPath, false);
    return !path.empty() && statIs(path, false);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string full = resolve(path, true);
    return !full.empty() && statIs(full, true);
}

bool FileUtils::readFileAt(const std::string& path, std::string& out, std::size_t maxBytes) const {
    return readWhole(path, out, maxBytes);
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    std::string content;
    std::string path = resolve(nameOrPath, false);
    if (path.empty() || !readWhole(path, content, kMaxReadBytes))
        logWarning("FILE: cannot read '%s'", nameOrPath.c_str());
    return content;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& nameOrPath,
                                                      std::size_t maxBytes) const {
    std::vector<unsigned char> content;
    std::string path = resolve(nameOrPath, false);
    if (path.empty() || !readWhole(path, content, maxBytes))
        logWarning("FILE: cannot read '%s'", nameOrPath.c_str());
    return content;
}

bool FileUtils::staysInsideRoot(const std::string& name) {
    if (name.empty() || isAbsolutePath(name)) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    return writeAtomically(data.data(), data.size(), path);
}

bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& path) const {
    QZ_ASSERT(data != nullptr || size == 0, "writeDataToFile needs data for a non-empty write");
    return writeAtomically(static_cast<const char*>(data), size, path);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    // mkdir each prefix ending before a '/', then the whole path; existing parts are fine.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string prefix = path.substr(0, end);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            logWarning("FILE: cannot create directory %s: %s", prefix.c_str(), errorText(errno).c_str());
            return false;
        }
        if (end == std::string::npos || end + 1 == path.size()) break;
    }
    if (!statIs(path, true)) {
        logWarning("FILE: cannot create directory %s: a file is in the way", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) == 0) return true;
    // Removing what is already gone is not worth a log line; the caller still learns of it.
    if (errno != ENOENT) logWarning("FILE: cannot remove %s: %s", path.c_str(), errorText(errno).c_str());
    return false;
}

namespace {

// The writer's process id in "NAME.tmpPID-N", or 0 when `name` is not such a temporary file.
long temporaryFileWriter(const std::string& name) {
    std::size_t tmp = name.rfind(".tmp");
    std::size_t dash = name.rfind('-');
    if (tmp == std::string::npos || tmp == 0 || dash == std::string::npos || dash < tmp + 5 ||
        dash + 1 == name.size())
        return 0;
    auto digits = [&](std::size_t from, std::size_t to) {
        return name.find_first_not_of("0123456789", from) >= to;
    };
    if (!digits(tmp + 4, dash) || name.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return 0;
    return std::strtol(name.c_str() + tmp + 4, nullptr, 10);
}

}  // namespace

int FileUtils::removeLeftoverTemporaryFiles(const std::string& directory) const {
    DIR* folder = ::opendir(directory.c_str());
    if (!folder) return 0;
    int removed = 0;
    const std::string base = withSlash(directory);
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const long writer = temporaryFileWriter(name);
        // A writer that still runs (this process among them) may be writing it right now.
        if (writer <= 0 || writer == ::getpid() || ::kill(static_cast<pid_t>(writer), 0) == 0 ||
            errno != ESRCH)
            continue;
        struct stat info;
        if (::lstat((base + name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink((base + name).c_str()) == 0) {
            log("FILE: removed %s, left behind by a write that was cut off", (base + name).c_str());
            ++removed;
        }
    }
    ::closedir(folder);
    return removed;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    logError("FILE: cannot rename %s to %s: %s", from.c_str(), to.c_str(), errorText(errno).c_str());
    return false;
}

}  // namespace engine
