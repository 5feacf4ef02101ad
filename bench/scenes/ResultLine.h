// ResultLine: one result of the benchmark as one line of JSON on standard output, which
// bench/run-scenes collects into its table.
#pragma once

#include <string>

namespace scenebench {

class ResultLine {
public:
    explicit ResultLine(const std::string& kind) { add("kind", kind); }
    ResultLine& add(const std::string& key, const std::string& value);
    ResultLine& add(const std::string& key, const char* value) { return add(key, std::string(value)); }
    ResultLine& add(const std::string& key, double value);
    void print() const;

private:
    std::string body_;
};

}  // namespace scenebench
