/*
 * Gives each test its own directory, deleted with the object, and reads and writes whole files as
 * raw bytes. The directory is made under QZ_TEST_TMP when that is set, otherwise under the
 * system's temporary folder.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace qztest {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    const char* base = std::getenv("QZ_TEST_TMP");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path() / "qzdraw-tests";
    fs::create_directories(root);
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string pattern = (root / "XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) ADD_FAILURE() << "cannot create a temporary directory under " << root;
    path_ = std::string(made ? made : pattern.c_str()) + "/";
}

TempDir::~TempDir() {
    // Collects a removal error, so that the destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace qztest
