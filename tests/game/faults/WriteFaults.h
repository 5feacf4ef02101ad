// The two ways a save meets a device that cannot take it, made so that they hold for root too:
// the disk fills up part-way through the file (the file size limit, so writes fail with EFBIG),
// or the folder the save goes to is read-only (the immutable flag, which stops root as well; a
// plain mode change where that flag cannot be set).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FaultInjection.h"

namespace faults {

enum class WriteFault { DiskFull, ReadOnlyFolder };

inline const std::vector<WriteFault> kWriteFaults = {WriteFault::DiskFull, WriteFault::ReadOnlyFolder};

const char* nameOf(WriteFault fault);

// Nothing can be created in `folder` while it lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string folder_;
    bool immutable_ = false;
};

// The fault, in force while it lives, for saves into `folder`. It fails the test unless a write
// into the folder really fails meanwhile, so a fault that did not take cannot pass for one; the
// log lines of that check are cleared from the captured log.
class WriteFaultScope {
public:
    WriteFaultScope(WriteFault fault, const std::string& folder);
    // Lifts the fault only once every write handed to the background worker meanwhile has run,
    // so none of them half-meets the fault.
    ~WriteFaultScope();
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;

private:
    std::unique_ptr<qztest::DiskFullAfter> full_;
    std::unique_ptr<ReadOnlyFolder> readOnly_;
};

// True when writing a 4 KB file into `folder` (the engine's atomic write) fails.
bool writesFail(const std::string& folder);

}  // namespace faults
