// Stroke logs (game/shared/StrokeLog), the file beside a saved work: the input gets the check the
// file format ends with, so that what is fuzzed is the structure behind it. A log either decodes
// whole or is refused, and a log that decoded encodes back to exactly the same bytes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "game/shared/StrokeLog.h"

namespace qzfuzz {

inline std::string feedStrokeLog(const std::string& input) {
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    const std::uint64_t check = StrokeLog::fingerprint(bytes.data(), bytes.size());
    std::uint8_t raw[sizeof check];
    std::memcpy(raw, &check, sizeof check);
    bytes.insert(bytes.end(), raw, raw + sizeof check);

    StrokeLog log;
    if (!log.decode(bytes)) return log.edits().empty() ? "" : "a refused log kept edits";
    if (log.encode() != bytes) return "a decoded log encodes to other bytes";
    return {};
}

}  // namespace qzfuzz
