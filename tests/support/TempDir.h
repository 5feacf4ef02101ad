// A fresh, empty directory for one test, removed when the test ends.
#pragma once

#include <string>

namespace qztest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Writes bytes to a file directly (not through the engine), for fixtures.
void writeRaw(const std::string& path, const std::string& bytes);
std::string readRaw(const std::string& path);

}  // namespace qztest
