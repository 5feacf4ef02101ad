// The inputs a test folder keeps as files under cases/TARGET/ (fuzz findings, replayed by the
// regression tests through the parser entry they were found with).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qztest {

struct KeptInput {
    std::string name;   // TARGET/FILE, for messages
    std::string bytes;
};

// Every file of `casesFolder`/`target`/, sorted by name; a test failure when there is none, so a
// moved folder cannot make a replay pass by replaying nothing.
std::vector<KeptInput> keptInputs(const std::string& casesFolder, const std::string& target);

// The folder "cases" beside the test source `sourceFile` (pass __FILE__).
std::string casesBeside(const char* sourceFile);

}  // namespace qztest
