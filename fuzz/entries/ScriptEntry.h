// Input scripts (host/desktop, docs/input-script.md): any text parses into commands or is refused
// with a message naming the line.
#pragma once

#include <string>

#include "host/desktop/Script.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline std::string feedScript(const std::string& bytes) {
    FuzzEnvironment::instance();
    const qzhost::ScriptParseResult result = qzhost::parseScript(bytes, "fuzz.txt");
    if (!result.ok) return result.error.rfind("fuzz.txt:", 0) == 0 ? std::string() : "refused without naming the line";
    for (const qzhost::ScriptCommand& command : result.commands) {
        if (command.line < 1) return "a command without its line";
    }
    return {};
}

}  // namespace qzfuzz
