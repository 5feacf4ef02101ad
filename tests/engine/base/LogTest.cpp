// Log levels: standard error shows info and above (debug too once asked), warnings and errors say
// so in front, and the log file and the test capture keep every level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/TempDir.h"

namespace {

// What one line of each level leaves on standard error, at the given threshold.
std::string stderrOfOneLineEach(engine::LogLevel threshold, const std::string& scratch) {
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    FILE* sink = std::fopen(scratch.c_str(), "w");
    dup2(fileno(sink), fileno(stderr));
    engine::setStderrLogLevel(threshold);
    engine::logDebug("STEP: shown %d", 1);
    engine::log("HOST: assets %s", "pack/");
    engine::logWarning("PNG: %s is not a PNG file", "a.png");
    engine::logError("FILE: cannot write %s", "save.png");
    engine::setStderrLogLevel(engine::LogLevel::Info);
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::fclose(sink);
    return qztest::readRaw(scratch);
}

TEST(Log, StandardErrorShowsInfoAndAboveUnlessDebugIsAskedFor) {
    qztest::TempDir tmp;
    const std::string quiet = stderrOfOneLineEach(engine::LogLevel::Info, tmp.file("quiet.txt"));
    EXPECT_EQ(quiet,
              "HOST: assets pack/\n"
              "warning: PNG: a.png is not a PNG file\n"
              "error: FILE: cannot write save.png\n");
    const std::string verbose = stderrOfOneLineEach(engine::LogLevel::Debug, tmp.file("verbose.txt"));
    EXPECT_EQ(verbose, "STEP: shown 1\n" + quiet);
    EXPECT_EQ(stderrOfOneLineEach(engine::LogLevel::Error, tmp.file("errors.txt")),
              "error: FILE: cannot write save.png\n");
}

TEST(Log, TheFileAndTheCaptureKeepEveryLevel) {
    qztest::TempDir tmp;
    const std::string path = tmp.file("run.log");
    ASSERT_TRUE(engine::setLogFile(path));
    engine::setLogCapture(true);
    engine::setLogToStderr(false);
    engine::logDebug("a %d", 1);
    engine::log("b");
    engine::logWarning("c\n");  // a trailing line break is not doubled
    engine::logError("d");
    engine::setLogToStderr(true);
    engine::setLogFile("");
    EXPECT_EQ(qztest::readRaw(path), "debug: a 1\ninfo: b\nwarning: c\nerror: d\n");

    const std::vector<engine::LogEntry> entries = engine::capturedLogEntries();
    engine::setLogCapture(false);
    ASSERT_EQ(entries.size(), 4u);
    const engine::LogLevel levels[] = {engine::LogLevel::Debug, engine::LogLevel::Info,
                                       engine::LogLevel::Warning, engine::LogLevel::Error};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].level, levels[i]);
        EXPECT_EQ(entries[i].text, std::string(1, static_cast<char>('a' + i)) + (i == 0 ? " 1" : ""));
    }
}

}  // namespace
