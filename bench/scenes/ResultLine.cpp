/*
 * Builds a flat JSON object as text: pairs are appended in call order, and the braces are added
 * only when printing.
 */
#include "ResultLine.h"

#include <cmath>
#include <cstdio>

namespace scenebench {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Seven bytes are needed: backslash, u, four hex digits and the terminator.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

ResultLine& ResultLine::add(const std::string& key, const std::string& value) {
    body_ += (body_.empty() ? "" : ", ") + quoted(key) + ": " + quoted(value);
    return *this;
}

ResultLine& ResultLine::add(const std::string& key, double value) {
    char number[32];
    // JSON has no NaN or infinity, so -1 stands in for them.
    std::snprintf(number, sizeof number, "%.4f", std::isfinite(value) ? value : -1.0);
    body_ += (body_.empty() ? "" : ", ") + quoted(key) + ": " + number;
    return *this;
}

void ResultLine::print() const {
    std::printf("{%s}\n", body_.c_str());
    // Flushed so a reader on a pipe gets the line at once.
    std::fflush(stdout);
}

}  // namespace scenebench
