/*
 * Loads a target's kept files into memory as name and bytes, and finds the cases folder from a
 * source file's path.
 */
#include "KeptInputs.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace qztest {

std::vector<KeptInput> keptInputs(const std::string& casesFolder, const std::string& target) {
    namespace fs = std::filesystem;
    std::vector<KeptInput> inputs;
    const fs::path folder = fs::path(casesFolder) / target;
    // With an error code, a missing folder gives an empty loop instead of an exception and ends in
    // the failure below.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            inputs.push_back({target + "/" + entry.path().filename().string(), readRaw(entry.path().string())});
        }
    }
    // Directory order is unspecified; sorting keeps replays repeatable.
    std::sort(inputs.begin(), inputs.end(), [](const KeptInput& a, const KeptInput& b) { return a.name < b.name; });
    if (inputs.empty()) ADD_FAILURE() << "no kept inputs in " << folder;
    return inputs;
}

std::string casesBeside(const char* sourceFile) {
    return (std::filesystem::path(sourceFile).parent_path() / "cases").string();
}

}  // namespace qztest
