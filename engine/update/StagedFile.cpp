// Staged files: temporary file, incremental hash, fsync, rename.
#include "engine/update/StagedFile.h"

#include <unistd.h>

#include <atomic>

#include "engine/platform/FileUtils.h"

namespace engine {

// Takes one file through open, write, finish and commit, in that order. file_ is set only while
// the file is open for writing, and path_ only while a temporary file may need removing, so the
// destructor can tell from the two what is left to do.
StagedFile::~StagedFile() {
    if (file_) std::fclose(file_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool StagedFile::open(const std::string& stagingDirectory) {
    static std::atomic<unsigned> serial{0};
    path_ = stagingDirectory + "part" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    file_ = std::fopen(path_.c_str(), "wbx");
    if (!file_) path_.clear();
    return file_ != nullptr;
}

bool StagedFile::write(const void* data, std::size_t size) {
    if (!file_ || std::fwrite(data, 1, size, file_) != size) return false;
    hasher_.add(data, size);
    size_ += size;
    return true;
}

bool StagedFile::finish(std::string& hex) {
    if (!file_) return false;
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // fclose stands before "&& ok" so that the file is closed even when the flush failed.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) hex = hasher_.finishHex();
    return ok;
}

bool StagedFile::commit(const std::string& target) {
    if (file_ || path_.empty() || !FileUtils::instance().renameFile(path_, target)) return false;
    path_.clear();
    return true;
}

}  // namespace engine
