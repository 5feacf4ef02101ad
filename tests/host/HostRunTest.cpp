// The run loop in-process, headless: what ends a run, and that the last frame is saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/desktop/HostRun.h"
#include "host/desktop/Script.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineSandbox.h"

namespace {

using engine::Director;

class HostRunTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::FileUtils::instance().setWritablePath(tmp_.file("data"));
        // The game starts for real, on the pack the build wrote.
        engine::FileUtils::instance().setAssetsRoot(QZ_PACK_DIR);
    }
    void TearDown() override {
        engine::setLogToStderr(true);
    }
    qztest::TempDir tmp_;
};

TEST_F(HostRunTest, WithoutAScriptOrATimeItRunsUntilTheGameEnds) {
    // Stands in for the game deciding to quit: it asks for the end during its 10th frame.
    int frames = 0;
    std::function<void()> tick = [&] {
        if (++frames == 10)
            Director::instance().end();
        else
            Director::instance().runOnEngineThread(tick);
    };
    Director::instance().runOnEngineThread(tick);
    qzhost::HostOptions options;
    options.headless = true;
    options.screenshot = tmp_.file("last.png");
    EXPECT_EQ(qzhost::runHost(options, nullptr, nullptr), 0);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(Director::instance().totalFrames(), 9u);  // the 10th frame was the one that tore down
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(tmp_.file("last.png")));
}

TEST_F(HostRunTest, AScriptEndsTheRunUnlessATimeIsGiven) {
    struct Case {
        std::string script;
        double seconds;
        std::uint64_t frames;
    };
    const std::vector<Case> cases = {
        {"tap 1 1\n", -1, 2},    // the script's two frames
        {"tap 1 1\n", 1.0, 60},  // the time, after the script is done
        {"wait 2\n", 0.5, 30},   // the time, before the script is done
        {"wait 0.1\nquit\nwait 1\n", -1, 6},
        {"# nothing to do\n", -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        Director::instance().reset();
        qzhost::ScriptParseResult parsed = qzhost::parseScript(k.script, "t.qzs");
        ASSERT_TRUE(parsed.ok) << parsed.error;
        qzhost::HostOptions options;
        options.headless = true;
        options.seconds = k.seconds;
        options.script = "t.qzs";
        EXPECT_EQ(qzhost::runHost(options, &parsed.commands, nullptr), 0);
        EXPECT_EQ(Director::instance().totalFrames(), k.frames);
    }
}

}  // namespace
