/*
 * Makes writes into a folder fail for as long as an object lives, so that tests can watch a save
 * meet the failure. WriteFaultScope holds one of two faults, a file size limit or a
 * ReadOnlyFolder, and its constructor then has writesFail try a real write through the engine to
 * prove the fault took. Destroying the scope puts the folder or the limit back.
 */
#include "WriteFaults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace faults {

namespace {

// Small enough that no save of the game fits, large enough for the log and the test's own probe
// to have failed for the right reason.
constexpr rlim_t kDiskRoom = 16;

bool setImmutable(const std::string& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only this one bit changes; the flags read above are written back with it, so the folder
        // keeps its other attributes.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

const char* nameOf(WriteFault fault) {
    return fault == WriteFault::DiskFull ? "disk full" : "read-only folder";
}

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
    immutable_ = setImmutable(folder_, true);
    if (!immutable_) ::chmod(folder_.c_str(), 0555);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The undo has to match the way the constructor took, which is why that is remembered.
    if (immutable_) {
        setImmutable(folder_, false);
    } else {
        ::chmod(folder_.c_str(), 0755);
    }
}

WriteFaultScope::WriteFaultScope(WriteFault fault, const std::string& folder) {
    if (fault == WriteFault::DiskFull) {
        full_ = std::make_unique<qztest::DiskFullAfter>(kDiskRoom);
    } else {
        readOnly_ = std::make_unique<ReadOnlyFolder>(folder);
    }
    EXPECT_TRUE(writesFail(folder)) << nameOf(fault) << " did not stop a write into " << folder;
    engine::clearCapturedLog();  // the probe's own failure
}

// The body runs before the members are destroyed, so the fault still holds during the wait.
WriteFaultScope::~WriteFaultScope() { engine::waitForBackgroundWork(); }

bool writesFail(const std::string& folder) {
    // The folder must not be empty: back() on an empty string is undefined.
    const std::string probe = folder + (folder.back() == '/' ? "" : "/") + "probe.bin";
    if (!engine::FileUtils::instance().writeStringToFile(std::string(4096, 'p'), probe)) return true;
    ::unlink(probe.c_str());
    return false;
}

}  // namespace faults
